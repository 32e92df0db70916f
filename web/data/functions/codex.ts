// Codex entries (newest first) and the project's own entry types.
import { appEvents } from '../events';
import { makeId } from '../ids';
import { CACHE_TTL } from '../queryCache';
import { cachedRead, changed, copy, nowIso, removeWhere, state } from './context';
import { ensureStarted } from './startup';
import type { LocalCodexCustomType, LocalCodexEntry } from './types';

export type CodexEntryFields = Partial<Omit<LocalCodexEntry, 'id' | 'projectId'>>;

export async function dbGetCodexEntries(projectId: string): Promise<LocalCodexEntry[]> {
  ensureStarted();
  return cachedRead(`codex:${projectId}`, CACHE_TTL.medium, () => state.codex.filter((e) => e.projectId === projectId));
}

export async function dbCreateCodexEntry(projectId: string, fields: CodexEntryFields): Promise<LocalCodexEntry> {
  ensureStarted();
  const given = copy(fields) as CodexEntryFields & { id?: unknown; projectId?: unknown };
  delete given.id;
  delete given.projectId;
  const entry = {
    id: makeId('codex'),
    projectId,
    ...given,
    aliases: given.aliases ?? [],
    fields: given.fields ?? {},
    linkedScenes: given.linkedScenes ?? [],
  } as LocalCodexEntry;
  state.codex.unshift(entry);
  changed(['codex'], ['stats:*', 'codex:*']);
  appEvents.emit('codex:created', { entryId: entry.id, projectId });
  return copy(entry);
}

export async function dbUpdateCodexEntry(id: string, fields: CodexEntryFields): Promise<LocalCodexEntry | null> {
  ensureStarted();
  const index = state.codex.findIndex((e) => e.id === id);
  if (index < 0) return null;
  const current = state.codex[index];
  state.codex[index] = { ...current, ...copy(fields), id, projectId: current.projectId };
  changed(['codex'], ['codex:*']);
  appEvents.emit('codex:updated', { entryId: id });
  return copy(state.codex[index]);
}

export async function dbDeleteCodexEntry(id: string): Promise<void> {
  ensureStarted();
  if (removeWhere(state.codex, (e) => e.id === id) === 0) return;
  changed(['codex'], ['stats:*', 'codex:*']);
  appEvents.emit('codex:deleted', { entryId: id });
}

export async function dbGetCodexCustomTypes(projectId: string): Promise<LocalCodexCustomType[]> {
  ensureStarted();
  return cachedRead(`codex-custom-types:${projectId}`, CACHE_TTL.long, () =>
    state.customTypes.filter((t) => t.projectId === projectId),
  );
}

export async function dbCreateCodexCustomType(projectId: string, label: string): Promise<LocalCodexCustomType> {
  ensureStarted();
  const type: LocalCodexCustomType = { id: makeId('cct'), projectId, label, createdAt: nowIso() };
  state.customTypes.push(type);
  changed(['codex-custom-types'], ['codex-custom-types:*']);
  return copy(type);
}

export async function dbDeleteCodexCustomType(id: string): Promise<void> {
  ensureStarted();
  if (removeWhere(state.customTypes, (t) => t.id === id) === 0) return;
  changed(['codex-custom-types'], ['codex-custom-types:*']);
}
