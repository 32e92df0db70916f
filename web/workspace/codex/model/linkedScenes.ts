// The scenes that mention an entry: those tagged with its name or one of its
// aliases, ignoring case. One pass over the tags builds the index, so the
// cost is the number of tags plus the number of names, not their product.
import type { LocalCodexEntry } from '../../../data/functions';

export interface TaggedScene {
  id: string;
  tags?: readonly string[] | null;
}

function key(text: string): string {
  return text.trim().toLowerCase();
}

export function withLinkedScenes<T extends LocalCodexEntry>(entries: readonly T[], scenes: readonly TaggedScene[]): T[] {
  const scenesByTag = new Map<string, number[]>();
  scenes.forEach((scene, index) => {
    for (const tag of scene.tags ?? []) {
      if (typeof tag !== 'string' || !key(tag)) continue;
      const list = scenesByTag.get(key(tag));
      if (!list) scenesByTag.set(key(tag), [index]);
      else if (list[list.length - 1] !== index) list.push(index);
    }
  });
  return entries.map((entry) => {
    const found = new Set<number>();
    for (const name of [entry.name, ...(entry.aliases ?? [])]) {
      if (typeof name !== 'string' || !key(name)) continue;
      for (const index of scenesByTag.get(key(name)) ?? []) found.add(index);
    }
    const linkedScenes = [...found].sort((a, b) => a - b).map((index) => scenes[index].id);
    return { ...entry, linkedScenes };
  });
}
