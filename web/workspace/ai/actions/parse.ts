// Reading the AI actions of a reply: each element is checked on its own, so
// one bad element drops that element and the rest stand.
import { jsonCandidates } from './lenientJson';
import { aiActionSchema, type AiAction, type CanvasAddNodes } from './schemas';

/** Node indexes must name nodes of the action (links' existing nodes are checked when applied). */
export function canvasIndexError(action: CanvasAddNodes): string | null {
  const n = action.nodes.length;
  for (const edge of action.edges) if (edge.from >= n || edge.to >= n) return `Invalid edge index: ${edge.from}→${edge.to} (nodes=${n})`;
  for (const link of action.links ?? []) if (link.newNode >= n) return `Invalid link.newNode index: ${link.newNode} (nodes=${n})`;
  return null;
}

type Checked = { action: AiAction } | { error: string };

export function checkAction(value: unknown): Checked {
  const result = aiActionSchema.safeParse(value);
  if (!result.success) return { error: `Invalid AI action: ${result.error.issues[0]?.message || 'schema'}` };
  if (result.data.type === 'canvas.add_nodes') {
    const indexError = canvasIndexError(result.data);
    if (indexError) return { error: indexError };
  }
  return { action: result.data };
}

/**
 * The valid actions of the first JSON value in the reply that holds any;
 * throws with the reason of the first value when none does.
 */
export function parseAiActions(reply: string): AiAction[] {
  if (!reply.trim()) throw new Error('Empty AI action payload');
  let firstError: string | null = null;
  for (const value of jsonCandidates(reply)) {
    const list = Array.isArray(value) ? value : [value];
    if (!list.length) {
      firstError ??= 'Empty AI action array';
      continue;
    }
    const checked = list.map(checkAction);
    const actions = checked.flatMap((c) => ('action' in c ? [c.action] : []));
    if (actions.length) return actions;
    firstError ??= (checked[0] as { error: string }).error;
  }
  throw new Error(firstError ?? 'Invalid AI action JSON');
}
