// What a chat message can @-mention: the project's characters, scenes, other
// codex entries and canvases, each under a handle without blanks.
import { dbGetCanvases, dbGetCodexEntries, dbGetScenesByProject } from '../../../data/functions';

export type MentionKind = 'character' | 'scene' | 'codex' | 'canvas';

export interface MentionEntity {
  kind: MentionKind;
  id: string;
  name: string;
  handle: string;
}

const noBlanks = (text: string) => text.replace(/\s+/g, '');

export async function loadMentionEntities(projectId: string): Promise<MentionEntity[]> {
  const [scenes, codex, canvases] = await Promise.all([dbGetScenesByProject(projectId), dbGetCodexEntries(projectId), dbGetCanvases(projectId)]);
  const entry = (kind: MentionKind) => (e: { id: string; name: string }) => ({ kind, id: e.id, name: e.name, handle: noBlanks(e.name) });
  return [
    ...codex.filter((e) => e.type === 'character').map(entry('character')),
    ...scenes.map((s) => ({ kind: 'scene' as const, id: s.id, name: s.title, handle: `Scene:${noBlanks(s.title || 'Untitled')}` })),
    ...codex.filter((e) => e.type !== 'character').map(entry('codex')),
    ...canvases.map((c) => ({ kind: 'canvas' as const, id: c.id, name: c.name, handle: `Canvas:${noBlanks(c.name || 'Canvas')}` })),
  ];
}

export function searchMentionEntities(entities: readonly MentionEntity[], query: string, limit = 8): MentionEntity[] {
  const q = query.replace(/^@/, '').toLowerCase();
  if (!q) return entities.slice(0, limit);
  return entities.filter((e) => e.handle.toLowerCase().includes(q) || e.name.toLowerCase().includes(q)).slice(0, limit);
}

// An "@" counts at the start or after anything that is not part of a word or an address.
const MENTION = /(^|[^\p{L}\p{N}._-])@([\p{L}\p{N}._:-]+)/gu;

/** The entities a message mentions, each once, in the order they first appear. */
export function findMentions(message: string, entities: readonly MentionEntity[]): MentionEntity[] {
  if (!message.includes('@')) return [];
  const byHandle = new Map(entities.map((e) => [e.handle.toLowerCase(), e]));
  const found: MentionEntity[] = [];
  for (const match of message.matchAll(MENTION)) {
    const entity = byHandle.get(match[2].toLowerCase());
    if (entity && !found.includes(entity)) found.push(entity);
  }
  return found;
}
