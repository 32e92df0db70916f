// Codex entries (newest first) and the project's own entry types.
import logger from '../../platform/logger';
import { isCrdtSyncEnabled } from '../crdt/switch';
import { appEvents } from '../events';
import { makeId } from '../ids';
import { CACHE_TTL } from '../queryCache';
import { cachedRead, changed, copy, nowIso, removeWhere, state } from './context';
import { ensureStarted } from './startup';
import type { LocalCodexCustomType, LocalCodexEntry } from './types';

export type CodexEntryFields = Partial<Omit<LocalCodexEntry, 'id' | 'projectId'>>;

/** An entry keeps a thumbnail, never a full-size picture: far above any thumbnail's size. */
export const CODEX_IMAGE_MAX_LENGTH = 1024 * 1024;
const IMAGE_DATA_URL = /^data:image\/(?:png|jpeg|webp|gif);base64,[A-Za-z0-9+/]+={0,2}$/;

/**
 * Whether a value may be an entry's picture: an image data URL of a picture
 * type, of thumbnail size. Anything else (a link, script, markup, a huge
 * picture from an import or another device) is never stored or shown.
 */
export function isCodexImageValue(value: unknown): value is string {
  return typeof value === 'string' && value.length <= CODEX_IMAGE_MAX_LENGTH && IMAGE_DATA_URL.test(value);
}

/** The fields as given, less a picture that is not one; `image: undefined` removes the picture. */
function acceptedFields(fields: CodexEntryFields): CodexEntryFields {
  const given = copy(fields) as CodexEntryFields & { id?: unknown; projectId?: unknown };
  delete given.id;
  delete given.projectId;
  if (given.image !== undefined && !isCodexImageValue(given.image)) {
    logger.warn('codex entry picture refused: not an image data URL of thumbnail size', 'data');
    delete given.image;
  }
  return given;
}

/**
 * Keeps the project's codex document in step with the records while CRDT
 * synchronisation is on, whoever changes an entry (the codex page, the
 * editor, an accepted AI card). The workspace installs it; the data layer
 * knows nothing of documents.
 */
export interface CodexDocMirror {
  write(projectId: string, entryId: string, fields: CodexEntryFields, projectEntries: () => LocalCodexEntry[]): void;
  remove(projectId: string, entryId: string, projectEntries: () => LocalCodexEntry[]): void;
}

let docMirror: CodexDocMirror | null = null;

export function setCodexDocMirror(mirror: CodexDocMirror | null): void {
  docMirror = mirror;
}

function mirrorToDoc(projectId: string, run: (mirror: CodexDocMirror, projectEntries: () => LocalCodexEntry[]) => void): void {
  if (!docMirror || !isCrdtSyncEnabled()) return;
  try {
    run(docMirror, () => copy(state.codex.filter((e) => e.projectId === projectId)));
  } catch (error) {
    logger.warn('codex document not updated; the record is stored', 'data', { error });
  }
}

export async function dbGetCodexEntries(projectId: string): Promise<LocalCodexEntry[]> {
  ensureStarted();
  return cachedRead(`codex:${projectId}`, CACHE_TTL.medium, () => state.codex.filter((e) => e.projectId === projectId));
}

export async function dbCreateCodexEntry(projectId: string, fields: CodexEntryFields): Promise<LocalCodexEntry> {
  ensureStarted();
  const given = acceptedFields(fields);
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
  mirrorToDoc(projectId, (mirror, entries) => mirror.write(projectId, entry.id, entry, entries));
  appEvents.emit('codex:created', { entryId: entry.id, projectId });
  return copy(entry);
}

/**
 * Puts an entry back under its own id (an undone deletion, or an entry known
 * so far only from the codex document); an id already present is left as it is.
 */
export async function dbRestoreCodexEntry(entry: LocalCodexEntry): Promise<LocalCodexEntry> {
  ensureStarted();
  const present = state.codex.find((e) => e.id === entry.id);
  if (present) return copy(present);
  const restored = { ...acceptedFields(entry), id: entry.id, projectId: entry.projectId } as LocalCodexEntry;
  state.codex.unshift(restored);
  changed(['codex'], ['stats:*', 'codex:*']);
  mirrorToDoc(restored.projectId, (mirror, entries) => mirror.write(restored.projectId, restored.id, restored, entries));
  appEvents.emit('codex:created', { entryId: restored.id, projectId: restored.projectId });
  return copy(restored);
}

export async function dbUpdateCodexEntry(id: string, fields: CodexEntryFields): Promise<LocalCodexEntry | null> {
  ensureStarted();
  const index = state.codex.findIndex((e) => e.id === id);
  if (index < 0) return null;
  const current = state.codex[index];
  const given = acceptedFields(fields);
  state.codex[index] = { ...current, ...given, id, projectId: current.projectId };
  changed(['codex'], ['codex:*']);
  mirrorToDoc(current.projectId, (mirror, entries) => mirror.write(current.projectId, id, given, entries));
  appEvents.emit('codex:updated', { entryId: id });
  return copy(state.codex[index]);
}

export async function dbDeleteCodexEntry(id: string): Promise<void> {
  ensureStarted();
  const projectId = state.codex.find((e) => e.id === id)?.projectId;
  if (projectId === undefined || removeWhere(state.codex, (e) => e.id === id) === 0) return;
  changed(['codex'], ['stats:*', 'codex:*']);
  mirrorToDoc(projectId, (mirror, entries) => mirror.remove(projectId, id, entries));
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
