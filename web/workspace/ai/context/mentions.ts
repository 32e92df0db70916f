// The @-mentions of a message, looked up in the snapshot.
import type { ContextSnapshot } from './snapshot';

export interface MentionRef {
  kind: string;
  id: string;
}

export interface ResolvedMention {
  kind: string;
  id: string;
  label: string;
  payload: Record<string, unknown>;
}

export const MENTION_EXCERPT_CHARS = 500;

function resolveOne(snapshot: ContextSnapshot, { kind, id }: MentionRef): ResolvedMention | null {
  if (kind === 'scene') {
    const scene = snapshot.scenes.find((s) => s.id === id);
    return scene
      ? { kind, id, label: scene.title, payload: { title: scene.title, status: scene.status, act: scene.act, excerpt: scene.content.slice(0, MENTION_EXCERPT_CHARS) } }
      : null;
  }
  if (kind === 'canvas') {
    const canvas = snapshot.canvases.find((c) => c.id === id);
    return canvas ? { kind, id, label: canvas.name, payload: { name: canvas.name } } : null;
  }
  const entry = snapshot.codex.find((e) => e.id === id);
  if (!entry || (kind === 'character' && entry.type !== 'character')) return null;
  return { kind, id, label: entry.name, payload: { type: entry.type, name: entry.name, description: entry.description ?? '' } };
}

/** Unknown mentions are skipped; the order is kept. */
export function resolveMentions(snapshot: ContextSnapshot, mentions: readonly MentionRef[]): ResolvedMention[] {
  return mentions.map((m) => resolveOne(snapshot, m)).filter((m): m is ResolvedMention => m !== null);
}
