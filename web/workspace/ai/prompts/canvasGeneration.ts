// Asking for new canvas nodes: the whole board, or one node expanded. The
// answer is one JSON object of nodes, edges and links; failures throw.
import { ensureAvailable } from '../client';
import { actionSchemas, type CanvasAddNodes } from '../actions/schemas';
import { builderClient } from './streaming';

export interface CanvasGenerationOptions {
  nodeTypes?: string[];
  focusArea?: string;
  groupBy?: string;
}

export interface ExistingNodeLabel {
  label: string;
}

const GROUPS = 'protagonist_arc|antagonist|theme|world|plot_event|relationship|mystery|question|other';

export function canvasSystemPrompt(mode: string, existing: readonly ExistingNodeLabel[], options: CanvasGenerationOptions = {}): string {
  const types = options.nodeTypes?.length ? options.nodeTypes.join('|') : 'idea|character|scene|question|custom';
  const example: Record<string, unknown> = {
    nodes: [{ label: 'max 5 words', description: '1-2 sentences', type: types, comment: "1 sentence on this node's narrative role or why it matters", group: `one of: ${GROUPS}`, hubCandidate: false }],
    edges: [{ from: 0, to: 1, label: '3-word relationship verb', style: 'solid|dashed|dotted' }],
  };
  if (existing.length) example.links = [{ newNode: 0, existingNode: 0, label: 'relationship in 3 words' }];
  const rules = [
    '- Generate every node the request needs and no filler; there is no fixed node count; no duplicates of each other or of existing nodes',
    '- Every edge carries a short relationship label of at most 3 words',
    '- Use the optional edge style only to separate thematic groups; do not invent other path types (the app applies the user\'s edge type)',
    ...(mode === 'node' ? [] : ['- Include at least 2 nodes of type "question", each labelled with the actual question in at most 5 words']),
    '- Connect question nodes to the nodes they concern',
    '- Give every node a non-empty group',
    '- Set hubCandidate true on at most one node',
    '- Keep nodes of the same group consecutive',
    ...(options.nodeTypes?.length ? [] : ['- Include at least one node of type "scene" and one of type "character"']),
    '- The comment explains why the node matters, not what it is',
    '- Connect nodes of one group, and nodes with causal or thematic relations',
    ...(existing.length ? ['- Link new nodes to the existing nodes they relate to'] : []),
    options.nodeTypes?.length ? `- Generate ONLY nodes of these types: ${options.nodeTypes.join(', ')}` : '- Mix types: ideas, characters, scenes, questions',
    ...(options.focusArea ? [`- Focus specifically on: ${options.focusArea}`] : []),
    ...(!options.groupBy || options.groupBy === 'type' ? ['- Keep nodes of the same type consecutive'] : []),
    '- All edge and link indexes must be valid',
    mode === 'node'
      ? '- EXPAND mode: generate nodes that are direct elaborations or consequences of the context element. Prioritize depth over variety.'
      : '- CANVAS mode: generate nodes representing diverse story dimensions (character, event, theme, world). Prioritize breadth over depth.',
  ];
  const parts = [
    'You are a story structure architect. Before generating the canvas layout, you MUST reason about the story elements in a scratchpad.',
    [
      'PHASE 1 — THINKING (required, not returned to user):',
      'Think through:',
      '1. What are the major narrative threads and unresolved tensions?',
      '2. What is missing from the story so far?',
      '3. How can the nodes be grouped semantically?',
      '4. Which nodes are causally, thematically or character-linked?',
      '5. What questions should the writer be asking?',
      '6. Is one node clearly central? Prefer hub layout when yes.',
    ].join('\n'),
    ['PHASE 2 — OUTPUT:', 'Output ONLY valid JSON — begin with { and end with }. No prose, no markdown, no code fences.'].join('\n'),
    `Schema:\n${JSON.stringify(example)}`,
    `Rules:\n${rules.join('\n')}`,
  ];
  if (existing.length) {
    parts.push(
      `Existing canvas nodes you can connect new nodes to (use "links" array with 0-based existingNode index):\n${existing.map((n, i) => `[${i}] ${n.label}`).join('\n')}`,
    );
  }
  return parts.join('\n\n');
}

export type CanvasSuggestion = Pick<CanvasAddNodes, 'nodes' | 'edges' | 'links'>;

export async function generateCanvas(
  contextText: string,
  mode: string,
  existing: readonly ExistingNodeLabel[] = [],
  signal?: AbortSignal,
  options: CanvasGenerationOptions = {},
): Promise<CanvasSuggestion> {
  const client = builderClient();
  await ensureAvailable(client);
  const user =
    mode === 'node'
      ? `Expand this story element with connected nodes and relationships:\n\n${contextText}`
      : `Add new connected story elements that enrich the plot:\n\n${contextText}`;
  const answer = await client.generateStreaming(user, () => {}, canvasSystemPrompt(mode, existing, options), signal);
  const start = answer.indexOf('{');
  const end = answer.lastIndexOf('}');
  if (start < 0 || end < start) throw new Error('AI returned no valid JSON.');
  const parsed = JSON.parse(answer.slice(start, end + 1)) as { nodes?: unknown };
  if (!Array.isArray(parsed.nodes) || parsed.nodes.length === 0) throw new Error('AI returned empty nodes.');
  const nodes = parsed.nodes.map((node) => {
    const n = (node ?? {}) as { group?: unknown; type?: unknown };
    const group = typeof n.group === 'string' && n.group.trim() ? n.group.trim() : typeof n.type === 'string' && n.type ? n.type : 'other';
    return { ...n, group };
  });
  const result = actionSchemas['canvas.add_nodes'].safeParse({ ...parsed, nodes, type: 'canvas.add_nodes' });
  if (!result.success) throw new Error(`Invalid AI layout: ${result.error.issues[0]?.message || 'schema'}`);
  return { nodes: result.data.nodes, edges: result.data.edges, links: result.data.links };
}
