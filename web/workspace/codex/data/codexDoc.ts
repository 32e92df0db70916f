// The project's codex as a CRDT document (type and id "codex"): one map per
// entry inside the map `entries`, the texts as text and the lists and fields
// as JSON text. The picture is never part of it: each device keeps its own.
import * as Y from 'yjs';
import { readCrdtLocalState } from '../../../data/crdt';
import type { CodexEntryFields, LocalCodexEntry } from '../../../data/functions';
import { keptCrdtDocs } from '../../shared/keptCrdtDoc';
import { DEFAULT_EMOJI } from '../model/avatarEmojis';

const DOC_TYPE = 'codex';
const DOC_ID = 'codex';
const ENTRIES = 'entries';
const kept = keptCrdtDocs(DOC_TYPE, DOC_ID);

const TEXT_FIELDS = ['name', 'type', 'emoji', 'description'] as const;
const JSON_FIELDS = ['tags', 'aliases', 'linkedScenes', 'fields'] as const;

function entriesMap(doc: Y.Doc): Y.Map<Y.Map<unknown>> {
  return doc.getMap<Y.Map<unknown>>(ENTRIES);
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

/**
 * A document that holds nothing and was never stored takes the local entries
 * first: written before them, it would hide every entry it lacks.
 */
function seedIfEmpty(projectId: string, doc: Y.Doc, localEntries: () => readonly LocalCodexEntry[]): void {
  if (entriesMap(doc).size > 0 || readCrdtLocalState(projectId, DOC_TYPE, DOC_ID)) return;
  for (const entry of localEntries()) writeFields(entriesMap(doc), entry.id, entry);
}

export function setCodexDocEntry(projectId: string, entryId: string, fields: CodexEntryFields, localEntries: () => readonly LocalCodexEntry[] = () => []): void {
  kept.write(projectId, (doc) => {
    seedIfEmpty(projectId, doc, localEntries);
    writeFields(entriesMap(doc), entryId, fields);
  });
}

export function deleteCodexDocEntry(projectId: string, entryId: string, localEntries: () => readonly LocalCodexEntry[] = () => []): void {
  kept.write(projectId, (doc) => {
    seedIfEmpty(projectId, doc, localEntries);
    entriesMap(doc).delete(entryId);
  });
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
  const doc = kept.doc(projectId);
  if (entriesMap(doc).size === 0 && localEntries.length && !readCrdtLocalState(projectId, DOC_TYPE, DOC_ID)) {
    kept.write(projectId, (written) => seedIfEmpty(projectId, written, () => localEntries));
  }
  const entries = entriesMap(doc);
  if (entries.size === 0) return [...localEntries];
  const byId = new Map(localEntries.map((entry) => [entry.id, entry]));
  const merged: LocalCodexEntry[] = [];
  entries.forEach((map, id) => {
    if (map instanceof Y.Map) merged.push(mergedEntry(projectId, id, map, byId.get(id)));
  });
  return merged;
}

/** Calls back after every change that came from elsewhere. */
export function observeCodexDoc(projectId: string, cloudProjectId: string | null, callback: () => void): () => void {
  return kept.observe(projectId, cloudProjectId, callback);
}

export function resetCodexDocsForTests(): void {
  kept.resetForTests();
}
