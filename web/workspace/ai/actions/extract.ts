// One suggestion of a kind out of a reply, or null. A reply may carry the
// action as such, or just its object without a `type`.
import { jsonCandidates } from './lenientJson';
import { canvasIndexError, parseAiActions } from './parse';
import {
  actionSchemas,
  TEXT_ACTION_TYPES,
  type ActionOf,
  type ActionType,
  type AiAction,
  type CanvasAddNodes,
  type TextAction,
} from './schemas';

function firstOf<T extends AiAction>(reply: string, types: readonly string[]): T | null {
  try {
    return (parseAiActions(reply).find((a) => types.includes(a.type)) as T | undefined) ?? null;
  } catch {
    return null;
  }
}

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value);

function objectAs<T extends ActionType>(reply: string, type: T, fillType: boolean): ActionOf<T> | null {
  for (const value of jsonCandidates(reply)) {
    if (!isObject(value)) continue;
    const result = actionSchemas[type].safeParse(fillType ? { ...value, type } : value);
    if (result.success) return result.data as ActionOf<T>;
  }
  return null;
}

function extractKind<T extends ActionType>(reply: string, type: T): ActionOf<T> | null {
  return firstOf<ActionOf<T>>(reply, [type]) ?? objectAs(reply, type, true);
}

export const extractMemoryUpdate = (reply: string) => extractKind(reply, 'memory.update');
export const extractCodexCard = (reply: string) => extractKind(reply, 'codex.suggest_card');
export const extractPlanningBeat = (reply: string) => extractKind(reply, 'planning.suggest_beat');
export const extractReview = (reply: string) => extractKind(reply, 'review.suggest');
export const extractCommentSuggestion = (reply: string) => extractKind(reply, 'comment.suggest');

export function extractCanvasNodes(reply: string): CanvasAddNodes | null {
  const action = extractKind(reply, 'canvas.add_nodes');
  return action && !canvasIndexError(action) ? action : null;
}

/** The prose around the JSON: what the model wrote for the scene when the action has no content. */
function proseOutside(reply: string): string {
  let rest = reply.replace(/```[\s\S]*?```/g, ' ');
  const open = rest.indexOf('{');
  const close = rest.lastIndexOf('}');
  if (open >= 0 && close > open) rest = `${rest.slice(0, open)} ${rest.slice(close + 1)}`;
  return rest.replace(/\s+/g, ' ').trim();
}

export function extractTextAction(reply: string): TextAction | null {
  let action: TextAction | null = firstOf<TextAction>(reply, TEXT_ACTION_TYPES);
  for (const type of TEXT_ACTION_TYPES) {
    if (action) break;
    action = objectAs(reply, type, false);
  }
  if (!action) return null;
  if (action.content && action.content.trim()) return action;
  const prose = proseOutside(reply);
  const rest = { ...action };
  delete rest.content;
  return prose ? { ...rest, content: prose } : rest;
}
