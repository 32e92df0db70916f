// The AI actions a reply may carry, as zod schemas: anything else a model
// adds is dropped, and values that would reach the board or the codex as they
// stand (colours, entry types) are checked here.
import { z } from 'zod';

const text = z.string();
const filled = z.string().min(1);
const index = z.number().int().min(0);

/** A colour the board may draw with: a hex colour, nothing that could carry other CSS. */
const HEX_COLOUR = /^#(?:[0-9a-fA-F]{3}|[0-9a-fA-F]{4}|[0-9a-fA-F]{6}|[0-9a-fA-F]{8})$/;

export const CANVAS_NODE_TYPES = ['idea', 'character', 'scene', 'question', 'custom'] as const;

export const canvasNodeSchema = z.object({
  label: filled,
  description: text.default(''),
  type: z.enum(CANVAS_NODE_TYPES),
  comment: text.optional(),
  group: text.optional(),
  hubCandidate: z.boolean().optional(),
});

export const canvasEdgeSchema = z.object({
  from: index,
  to: index,
  label: text.default(''),
  style: z.enum(['solid', 'dashed', 'dotted']).optional(),
  // A colour that is not one is dropped, not the edge.
  color: z.string().regex(HEX_COLOUR).optional().catch(undefined),
});

export const canvasLinkSchema = z.object({ newNode: index, existingNode: index, label: text.default('') });

/** The codex's built-in types; what a model calls them otherwise, and anything unknown, maps onto them. */
const CODEX_TYPE_ALIASES: Readonly<Record<string, string>> = {
  character: 'character',
  person: 'character',
  people: 'character',
  location: 'location',
  place: 'location',
  setting: 'location',
  item: 'item',
  object: 'item',
  artifact: 'item',
  artefact: 'item',
  lore: 'lore',
  concept: 'lore',
  faction: 'lore',
  event: 'lore',
};

export function normalizeCodexType(value: string): string {
  return CODEX_TYPE_ALIASES[value.trim().toLowerCase()] ?? 'lore';
}

export const actionSchemas = {
  'canvas.add_nodes': z.object({
    type: z.literal('canvas.add_nodes'),
    nodes: z.array(canvasNodeSchema).min(1),
    edges: z.array(canvasEdgeSchema).default([]),
    links: z.array(canvasLinkSchema).optional(),
  }),
  'canvas.relayout': z.object({ type: z.literal('canvas.relayout'), strategy: z.enum(['auto', 'cluster', 'hub', 'story-flow']).optional() }),
  'canvas.add_reroutes': z.object({ type: z.literal('canvas.add_reroutes'), edgeIds: z.array(filled).min(1) }),
  'memory.update': z.object({
    type: z.literal('memory.update'),
    sections: z.record(z.string(), filled).refine((sections) => Object.keys(sections).length > 0, { message: 'memory.update requires at least one section' }),
    reason: text.default(''),
  }),
  'text.write': z.object({ type: z.literal('text.write'), mode: z.enum(['scene', 'draft', 'paragraph', 'continue']), prompt: filled, content: text.optional() }),
  'text.rephrase': z.object({ type: z.literal('text.rephrase'), selection: filled, instruction: filled, content: text.optional() }),
  'text.expand': z.object({ type: z.literal('text.expand'), selection: filled, content: text.optional() }),
  'text.describe': z.object({ type: z.literal('text.describe'), selection: filled, content: text.optional() }),
  'comment.suggest': z.object({
    type: z.literal('comment.suggest'),
    sceneId: filled,
    selection: text.optional(),
    comments: z.array(z.object({ text: filled, category: text.optional() })).optional(),
  }),
  'review.suggest': z.object({
    type: z.literal('review.suggest'),
    scope: z.enum(['scene', 'chapter', 'project']),
    findings: z.array(z.object({ summary: filled, target: z.enum(['text', 'canvas', 'planning', 'codex']).optional() })).optional(),
  }),
  'codex.suggest_card': z.object({ type: z.literal('codex.suggest_card'), name: filled, entryType: filled.transform(normalizeCodexType), description: text.default('') }),
  'planning.suggest_beat': z.object({ type: z.literal('planning.suggest_beat'), title: filled, offset: z.number().min(0).optional(), notes: text.default('') }),
};

export type ActionType = keyof typeof actionSchemas;

export const aiActionSchema = z.discriminatedUnion('type', [
  actionSchemas['canvas.add_nodes'],
  actionSchemas['canvas.relayout'],
  actionSchemas['canvas.add_reroutes'],
  actionSchemas['memory.update'],
  actionSchemas['text.write'],
  actionSchemas['text.rephrase'],
  actionSchemas['text.expand'],
  actionSchemas['text.describe'],
  actionSchemas['comment.suggest'],
  actionSchemas['review.suggest'],
  actionSchemas['codex.suggest_card'],
  actionSchemas['planning.suggest_beat'],
]);

export type AiAction = z.infer<typeof aiActionSchema>;
export type ActionOf<T extends ActionType> = Extract<AiAction, { type: T }>;
export type CanvasAddNodes = ActionOf<'canvas.add_nodes'>;
export type MemoryUpdateAction = ActionOf<'memory.update'>;
export type CodexCardAction = ActionOf<'codex.suggest_card'>;
export type PlanningBeatAction = ActionOf<'planning.suggest_beat'>;
export type ReviewAction = ActionOf<'review.suggest'>;
export type CommentSuggestAction = ActionOf<'comment.suggest'>;

export const TEXT_ACTION_TYPES = ['text.write', 'text.rephrase', 'text.expand', 'text.describe'] as const;
export type TextAction = ActionOf<(typeof TEXT_ACTION_TYPES)[number]>;
