// Which entries the list shows, and the counts beside the type filters.
import type { LocalCodexCustomType, LocalCodexEntry } from '../../../data/functions';
import { ALL_TYPES, BUILT_IN_TYPES } from './codexTypes';

/** The type filter keeps its type (all keeps everything); the search looks in name, description, tags and aliases. */
export function filterEntries<T extends LocalCodexEntry>(entries: readonly T[], filter: string, search: string): T[] {
  const needle = search.trim().toLowerCase();
  return entries.filter((entry) => {
    if (filter !== ALL_TYPES && entry.type !== filter) return false;
    if (!needle) return true;
    const has = (text: string | undefined) => (text ?? '').toLowerCase().includes(needle);
    return has(entry.name) || has(entry.description) || (entry.tags ?? []).some(has) || (entry.aliases ?? []).some(has);
  });
}

/** Entries per filter: all, then every built-in and custom type (0 when unused). */
export function filterCounts(entries: readonly LocalCodexEntry[], customTypes: readonly LocalCodexCustomType[]): Map<string, number> {
  const counts = new Map<string, number>([[ALL_TYPES, entries.length]]);
  for (const type of BUILT_IN_TYPES) counts.set(type.id, 0);
  for (const type of customTypes) counts.set(type.label, 0);
  for (const entry of entries) {
    if (counts.has(entry.type) && entry.type !== ALL_TYPES) counts.set(entry.type, (counts.get(entry.type) ?? 0) + 1);
  }
  return counts;
}
