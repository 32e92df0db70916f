// The project's codex as a CRDT document (type and id "codex"): one map per
// entry inside the map `entries`, the texts as text and the lists and fields
// as JSON text. The picture is never part of it: each device keeps its own.
import * as Y from 'yjs';
import { resolveCloudProjectId } from '../../../account';
import { getCrdtDoc, observeCrdtDoc, readCrdtLocalState } from '../../../data/crdt';
import type { CodexEntryFields, LocalCodexEntry } from '../../../data/functions';
import { DEFAULT_EMOJI } from '../model/avatarEmojis';

const DOC_TYPE = 'codex';
const DOC_ID = 'codex';
const ENTRIES = 'entries';

const TEXT_FIELDS = ['name', 'type', 'emoji', 'description'] as const;
const JSON_FIELDS = ['tags', 'aliases', 'linkedScenes', 'fields'] as const;

function codexDoc(projectId: string): Y.Doc {
  return getCrdtDoc(projectId, DOC_TYPE, DOC_ID);
}

function entriesMap(doc: Y.Doc): Y.Map<Y.Map<unknown>> {
  return doc.getMap<Y.Map<unknown>>(ENTRIES);
}

/**
 * One observation per project stores every local change of the document (and
 * queues it for a cloud project) exactly once, however many parts of the
 * window write it; the pages' callbacks hang off it.
 */
interface Keeper {
  doc: Y.Doc;
  cloudProjectId: string | null;
  stop: () => void;
  listeners: Set<() => void>;
}

const keepers = new Map<string, Keeper>();

function keepStored(projectId: string, cloudProjectId?: string | null): Keeper {
  const doc = codexDoc(projectId);
  const existing = keepers.get(projectId);
  // Asked each time: the project may have been linked to the cloud since.
  const cloudId = cloudProjectId ?? resolveCloudProjectId(projectId);
  if (existing && existing.doc === doc && existing.cloudProjectId === cloudId) return existing;
  existing?.stop();
  const listeners = existing?.listeners ?? new Set<() => void>();
  const stop = observeCrdtDoc(projectId, cloudId, DOC_TYPE, DOC_ID, () => {
    for (const listener of [...listeners]) listener();
  });
  const keeper = { doc, cloudProjectId: cloudId, stop, listeners };
  keepers.set(projectId, keeper);
  return keeper;
}

function docValue(field: string, value: unknown): string | null {
  if ((TEXT_FIELDS as readonly string[]).includes(field)) return typeof value === 'string' ? value : String(value ?? '');
  if ((JSON_FIELDS as readonly string[]).includes(field)) return JSON.stringify(value ?? (field === 'fields' ? {} : []));
  return null;
}

/** Writes the given document fields into the entry's map; values already there are not written again. */
function writeFields(entries: Y.Map<Y.Map<unknown>>, entryId: string, fields: CodexEntryFields): void {
  let map = entries.get(entryId);
  for (const [field, value] of Object.entries(fields)) {
    const text = docValue(field, value);
    if (text === null || map?.get(field) === text) continue;
    if (!map) {
      map = new Y.Map<unknown>();
      entries.set(entryId, map);
    }
    map.set(field, text);
  }
}

/** A document never written in this window or stored before takes the local entries first. */
function seedIfEmpty(projectId: string, doc: Y.Doc, localEntries: () => readonly LocalCodexEntry[]): void {
  const entries = entriesMap(doc);
  if (entries.size > 0 || readCrdtLocalState(projectId, DOC_TYPE, DOC_ID)) return;
  const local = localEntries();
  if (!local.length) return;
  doc.transact(() => {
    for (const entry of local) writeFields(entries, entry.id, entry);
  });
}

export function setCodexDocEntry(projectId: string, entryId: string, fields: CodexEntryFields, localEntries: () => readonly LocalCodexEntry[] = () => []): void {
  const { doc } = keepStored(projectId);
  seedIfEmpty(projectId, doc, localEntries);
  doc.transact(() => writeFields(entriesMap(doc), entryId, fields));
}

export function deleteCodexDocEntry(projectId: string, entryId: string, localEntries: () => readonly LocalCodexEntry[] = () => []): void {
  const { doc } = keepStored(projectId);
  seedIfEmpty(projectId, doc, localEntries);
  const entries = entriesMap(doc);
  if (entries.has(entryId)) doc.transact(() => entries.delete(entryId));
}

function parsed<T>(text: unknown, isValid: (value: unknown) => value is T): T | undefined {
  if (typeof text !== 'string') return undefined;
  try {
    const value: unknown = JSON.parse(text);
    return isValid(value) ? value : undefined;
  } catch {
    return undefined;
  }
}

const isTextList = (value: unknown): value is string[] => Array.isArray(value) && value.every((item) => typeof item === 'string');
const isTextMap = (value: unknown): value is Record<string, string> =>
  !!value && typeof value === 'object' && !Array.isArray(value) && Object.values(value).every((item) => typeof item === 'string');

function blankEntry(projectId: string, id: string): LocalCodexEntry {
  return { id, projectId, type: 'character', name: '', emoji: DEFAULT_EMOJI, description: '', tags: [], aliases: [], fields: {}, linkedScenes: [] };
}

/** The document's fields over the local entry; a value another device wrote in a form this one cannot read leaves the local one. */
function mergedEntry(projectId: string, id: string, map: Y.Map<unknown>, local: LocalCodexEntry | undefined): LocalCodexEntry {
  const entry: LocalCodexEntry = { ...(local ?? blankEntry(projectId, id)), id, projectId };
  for (const field of TEXT_FIELDS) {
    const value = map.get(field);
    if (typeof value === 'string') entry[field] = value;
  }
  for (const field of ['tags', 'aliases', 'linkedScenes'] as const) {
    const value = parsed(map.get(field), isTextList);
    if (value) entry[field] = value;
  }
  const fields = parsed(map.get('fields'), isTextMap);
  if (fields) entry.fields = fields;
  return entry;
}

/**
 * The entries as the document holds them, in its order, over the local ones
 * (a document not yet written takes the local entries first). Entries the
 * document lacks were removed elsewhere and are left out.
 */
export function mergeCodexFromDoc(projectId: string, localEntries: readonly LocalCodexEntry[]): LocalCodexEntry[] {
  const { doc } = keepStored(projectId);
  seedIfEmpty(projectId, doc, () => localEntries);
  const entries = entriesMap(doc);
  if (entries.size === 0) return [...localEntries];
  const byId = new Map(localEntries.map((entry) => [entry.id, entry]));
  const merged: LocalCodexEntry[] = [];
  entries.forEach((map, id) => {
    if (map instanceof Y.Map) merged.push(mergedEntry(projectId, id, map, byId.get(id)));
  });
  return merged;
}

/** Calls back after every change that came from elsewhere; the document stays stored after the stop. */
export function observeCodexDoc(projectId: string, cloudProjectId: string | null, callback: () => void): () => void {
  const keeper = keepStored(projectId, cloudProjectId);
  keeper.listeners.add(callback);
  return () => {
    keepers.get(projectId)?.listeners.delete(callback);
  };
}

export function resetCodexDocsForTests(): void {
  for (const keeper of keepers.values()) keeper.stop();
  keepers.clear();
}
