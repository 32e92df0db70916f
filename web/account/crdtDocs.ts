// The codex document: the local side of its synchronisation. Records stay
// in the persistence domains; with CRDT synchronisation on, every write also
// goes into the project's document, and a page shows the merge of both.
// Each write here is a local update: the document store keeps it and, for a
// cloud project, queues it for the server. (A canvas's document is kept by
// the canvas page's own module.)
//
// A document that was never written is first seeded from the local records,
// so the first entry written into it does not hide all the others. Imported
// where a page needs it (it brings the CRDT store), not through the index.
import * as Y from 'yjs';
import { getCrdtDoc, observeCrdtDoc, readCrdtLocalState, readCrdtUpdateLog } from '../data/crdt';
import type { CrdtDocType } from '../data/events';
import type { LocalCodexEntry } from '../data/functions/types';
import { resolveCloudProjectId } from './services';

/** Runs `write` on the document with its updates kept (and queued for a cloud project). */
function writeDoc(projectId: string, docType: CrdtDocType, docId: string, write: (doc: Y.Doc) => void): void {
  const stop = observeCrdtDoc(projectId, resolveCloudProjectId(projectId), docType, docId);
  try {
    write(getCrdtDoc(projectId, docType, docId));
  } finally {
    stop();
  }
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

const CODEX_DOC = 'codex';
const CODEX_TEXT_FIELDS = ['name', 'type', 'emoji', 'description'] as const;
const CODEX_JSON_FIELDS = ['tags', 'aliases', 'linkedScenes', 'fields'] as const;

function writeCodexFields(entries: Y.Map<unknown>, entryId: string, fields: Partial<LocalCodexEntry>, doc: Y.Doc): void {
  for (const name of CODEX_TEXT_FIELDS) {
    if (fields[name] === undefined) continue;
    doc.transact(() => childMap(entries, entryId).set(name, String(fields[name])));
  }
  for (const name of CODEX_JSON_FIELDS) {
    if (fields[name] === undefined) continue;
    doc.transact(() => childMap(entries, entryId).set(name, JSON.stringify(fields[name])));
  }
}

export function setCodexDocEntry(projectId: string, entryId: string, fields: Partial<LocalCodexEntry>): void {
  writeDoc(projectId, 'codex', CODEX_DOC, (doc) => writeCodexFields(doc.getMap('entries'), entryId, fields, doc));
}

export function deleteCodexDocEntry(projectId: string, entryId: string): void {
  writeDoc(projectId, 'codex', CODEX_DOC, (doc) => doc.getMap('entries').delete(entryId));
}

export function mergeCodexFromDoc(projectId: string, local: LocalCodexEntry[]): LocalCodexEntry[] {
  const entries = getCrdtDoc(projectId, 'codex', CODEX_DOC).getMap('entries');
  if (entries.size === 0 && neverStored(projectId, 'codex', CODEX_DOC) && local.length) {
    writeDoc(projectId, 'codex', CODEX_DOC, (doc) => {
      for (const entry of local) writeCodexFields(doc.getMap('entries'), entry.id, entry, doc);
    });
  }
  if (entries.size === 0) return local;
  const byId = new Map(local.map((e) => [e.id, e]));
  const merged: LocalCodexEntry[] = [];
  entries.forEach((value, id) => {
    if (!(value instanceof Y.Map)) return;
    const base: LocalCodexEntry = byId.get(id) ?? { id, projectId, type: 'character', name: '', emoji: '✨', description: '', tags: [], aliases: [], fields: {}, linkedScenes: [] };
    const entry: LocalCodexEntry = { ...base, id, projectId };
    for (const name of CODEX_TEXT_FIELDS) if (typeof value.get(name) === 'string') entry[name] = value.get(name) as string;
    for (const name of CODEX_JSON_FIELDS) if (value.has(name)) (entry as unknown as Record<string, unknown>)[name] = parseJson(value.get(name), base[name]);
    merged.push(entry);
  });
  return merged;
}
