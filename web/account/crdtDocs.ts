// The codex document: the local side of its
// synchronisation. Records stay in the persistence domains; with CRDT
// synchronisation on, every write also goes into the project's document, and
// a page shows the merge of both. Each write here is a local update: the
// document store keeps it and, for a cloud project, queues it for the server.
//
// A document that was never written is first seeded from the local records,
// so the first entry written into it does not hide all the others. Imported
// where a page needs it (it brings the CRDT store), not through the index.
import * as Y from 'yjs';
import { getCrdtDoc, readCrdtLocalState, readCrdtUpdateLog } from '../data/crdt';
import type { CrdtDocType } from '../data/events';
import type { LocalCodexEntry } from '../data/functions/types';
import { observeKeptCrdtDoc, writeKeptCrdtDoc } from './keptCrdtDoc';

/** Runs `write` on the document with its updates kept (and queued for a cloud project). */
function writeDoc(projectId: string, docType: CrdtDocType, docId: string, write: (doc: Y.Doc) => void): void {
  writeKeptCrdtDoc(projectId, docType, docId, write);
}

function neverStored(projectId: string, docType: CrdtDocType, docId: string): boolean {
  return readCrdtLocalState(projectId, docType, docId) === null && readCrdtUpdateLog(projectId, docType, docId).length === 0;
}

function childMap(parent: Y.Map<unknown>, id: string): Y.Map<unknown> {
  const existing = parent.get(id);
  if (existing instanceof Y.Map) return existing;
  const created = new Y.Map<unknown>();
  parent.set(id, created);
  return created;
}

function parseJson<T>(text: unknown, fallback: T): T {
  if (typeof text !== 'string') return fallback;
  try {
    return JSON.parse(text) as T;
  } catch {
    return fallback;
  }
}

// --- codex ------------------------------------------------------------------
// One map per entry inside the map `entries`: the texts as text, the lists
// and fields as JSON text. The picture is never part of it: each device keeps
// its own.

const CODEX_DOC = 'codex';
const CODEX_TEXT_FIELDS = ['name', 'type', 'emoji', 'description'] as const;
const CODEX_LIST_FIELDS = ['tags', 'aliases', 'linkedScenes'] as const;

type CodexDocFields = Partial<Omit<LocalCodexEntry, 'id' | 'projectId'>>;

const codexEntries = (doc: Y.Doc) => doc.getMap<unknown>('entries');

function codexDocText(field: string, value: unknown): string | null {
  if ((CODEX_TEXT_FIELDS as readonly string[]).includes(field)) return String(value ?? '');
  if ((CODEX_LIST_FIELDS as readonly string[]).includes(field)) return JSON.stringify(value ?? []);
  if (field === 'fields') return JSON.stringify(value ?? {});
  return null;
}

/** The given document fields into the entry's map; a value already there is not written again. */
function writeCodexFields(entries: Y.Map<unknown>, entryId: string, fields: CodexDocFields): void {
  for (const [field, value] of Object.entries(fields)) {
    if (value === undefined) continue;
    const text = codexDocText(field, value);
    if (text === null) continue;
    const existing = entries.get(entryId);
    if (existing instanceof Y.Map && existing.get(field) === text) continue;
    childMap(entries, entryId).set(field, text);
  }
}

/** A document that holds nothing and was never stored takes the local entries first, so one written entry hides none. */
function seedCodexDoc(projectId: string, doc: Y.Doc, local: () => readonly LocalCodexEntry[]): void {
  if (codexEntries(doc).size > 0 || !neverStored(projectId, 'codex', CODEX_DOC)) return;
  for (const entry of local()) writeCodexFields(codexEntries(doc), entry.id, entry);
}

/**
 * Writes the entry's changed fields in one change. `localEntries` gives the
 * project's records for a document that was never written.
 */
export function setCodexDocEntry(projectId: string, entryId: string, fields: CodexDocFields, localEntries: () => readonly LocalCodexEntry[] = () => []): void {
  writeDoc(projectId, 'codex', CODEX_DOC, (doc) => {
    seedCodexDoc(projectId, doc, localEntries);
    writeCodexFields(codexEntries(doc), entryId, fields);
  });
}

export function deleteCodexDocEntry(projectId: string, entryId: string, localEntries: () => readonly LocalCodexEntry[] = () => []): void {
  writeDoc(projectId, 'codex', CODEX_DOC, (doc) => {
    seedCodexDoc(projectId, doc, localEntries);
    codexEntries(doc).delete(entryId);
  });
}

const isTextList = (value: unknown): value is string[] => Array.isArray(value) && value.every((item) => typeof item === 'string');
const isTextMap = (value: unknown): value is Record<string, string> =>
  !!value && typeof value === 'object' && !Array.isArray(value) && Object.values(value).every((item) => typeof item === 'string');

/** The document's fields over the local entry; a value another device wrote in a form this one cannot read leaves the local one. */
function mergedCodexEntry(projectId: string, id: string, map: Y.Map<unknown>, local: LocalCodexEntry | undefined): LocalCodexEntry {
  const base: LocalCodexEntry = local ?? { id, projectId, type: 'character', name: '', emoji: '✨', description: '', tags: [], aliases: [], fields: {}, linkedScenes: [] };
  const entry: LocalCodexEntry = { ...base, id, projectId };
  for (const name of CODEX_TEXT_FIELDS) if (typeof map.get(name) === 'string') entry[name] = map.get(name) as string;
  for (const name of CODEX_LIST_FIELDS) {
    const value = parseJson<unknown>(map.get(name), undefined);
    if (isTextList(value)) entry[name] = value;
  }
  const fields = parseJson<unknown>(map.get('fields'), undefined);
  if (isTextMap(fields)) entry.fields = fields;
  return entry;
}

/**
 * The entries as the document holds them, in its order, over the local ones
 * (a document never written takes the local entries first). Entries the
 * document lacks were removed elsewhere and are left out. Synchronous.
 */
export function mergeCodexFromDoc(projectId: string, local: readonly LocalCodexEntry[]): LocalCodexEntry[] {
  const entries = codexEntries(getCrdtDoc(projectId, 'codex', CODEX_DOC));
  if (entries.size === 0 && local.length && neverStored(projectId, 'codex', CODEX_DOC)) {
    writeDoc(projectId, 'codex', CODEX_DOC, (doc) => seedCodexDoc(projectId, doc, () => local));
  }
  if (entries.size === 0) return [...local];
  const byId = new Map(local.map((e) => [e.id, e]));
  const merged: LocalCodexEntry[] = [];
  entries.forEach((value, id) => {
    if (value instanceof Y.Map) merged.push(mergedCodexEntry(projectId, id, value, byId.get(id)));
  });
  return merged;
}

/** Calls back after every update of the codex document that came from elsewhere. */
export function observeCodexDoc(projectId: string, cloudProjectId: string | null, callback: () => void): () => void {
  return observeKeptCrdtDoc(projectId, cloudProjectId, 'codex', CODEX_DOC, callback);
}
