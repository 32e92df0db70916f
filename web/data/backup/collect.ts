// Everything a backup holds, read from the store after this window's unsaved
// changes are written: every domain (a domain not yet read into memory is
// read from storage like the others), the CRDT document states and their
// update logs, and each project's writer memory. The AI keys are not part of
// it; they stay in the secure store.
import { CRDT_STATE_PREFIX, CRDT_UPDATES_SUFFIX, crdtLogDocKey } from '../crdt/localState';
import { dataEngine } from '../functions/context';
import { SCENE_HISTORY_KEY } from '../functions/projectStorage';
import type { LocalCanvasEdge, LocalCanvasNode } from '../functions/types';
import { readDomain } from '../persistence/storedDomains';
import { DOMAIN_OF_LIST, PREFERENCE_KEYS, WRITER_MEMORY_PREFIX } from './lists';
import { DATA_LISTS, listProblem, type DataListName } from './records';
import { storageKeys } from '../storageKeys';

type Lists = { [K in DataListName]?: unknown };

function storedValue(storage: Storage, id: string): unknown {
  const descriptor = dataEngine().getDomainDescriptor(id);
  if (!descriptor) throw new Error(`no domain "${id}"`);
  const stored = readDomain(descriptor, storage);
  if (stored.kind === 'ok') return stored.value;
  if (stored.kind === 'missing') return descriptor.defaultValue();
  throw new Error(`${id} could not be read, so it cannot be backed up`);
}

function crdtEntries(storage: Storage): { states: Record<string, unknown>; logs: Record<string, unknown> } {
  const states: Record<string, unknown> = {};
  const logs: Record<string, string[]> = {};
  const logOf = (docKey: string) => (logs[docKey] ??= []);
  for (const key of storageKeys(storage)) {
    if (!key.startsWith(CRDT_STATE_PREFIX) || key === SCENE_HISTORY_KEY) continue;
    const logDoc = crdtLogDocKey(key);
    try {
      const text = storage.getItem(key) ?? 'null';
      if (logDoc === null) states[key.slice(CRDT_STATE_PREFIX.length)] = JSON.parse(text) as unknown;
      else if (!key.endsWith(CRDT_UPDATES_SUFFIX)) logOf(logDoc).push(text);
      else {
        // The single-list log of an older store goes first: its updates are the older ones.
        const list = JSON.parse(text) as unknown;
        if (Array.isArray(list)) logOf(logDoc).unshift(...list.filter((u): u is string => typeof u === 'string'));
      }
    } catch {
      // An unreadable state is kept aside by the CRDT store itself; it is no document to back up.
    }
  }
  return { states, logs };
}

/** Throws when this window's changes cannot be written first, or a domain cannot be read. */
export async function collectBackupLists(storage: Storage): Promise<Lists> {
  const flushed = await dataEngine().persistenceFlushSync();
  if (!flushed.ok) throw new Error(flushed.error ?? 'unsaved changes could not be written');
  const lists: Lists = {};
  for (const [name, domain] of Object.entries(DOMAIN_OF_LIST)) lists[name as DataListName] = storedValue(storage, domain);

  const canvas = storedValue(storage, 'canvas') as { nodes: LocalCanvasNode[]; edges: LocalCanvasEdge[]; canvases?: unknown[] };
  const projects = (lists.projects as { id: string }[]).map((p) => p.id);
  lists.canvas = projects.map((projectId) => ({
    projectId,
    nodes: canvas.nodes.filter((n) => n.projectId === projectId),
    edges: canvas.edges.filter((e) => e.projectId === projectId),
  }));
  lists.canvases = canvas.canvases ?? [];

  const { states, logs } = crdtEntries(storage);
  lists.crdtStates = states;
  lists.crdtUpdateLogs = logs;
  const memory: Record<string, string> = {};
  for (const id of projects) {
    const text = storage.getItem(`${WRITER_MEMORY_PREFIX}${id}`);
    if (text && text.trim()) memory[id] = text;
  }
  lists.writerMemory = memory;

  // A backup that could not be restored is no backup: say so now, not on the day it is needed.
  for (const name of Object.keys(DATA_LISTS) as DataListName[]) {
    const problem = listProblem(name, lists[name]);
    if (problem) throw new Error(`the data cannot be backed up as it is (${problem})`);
  }
  return lists;
}

export function collectPreferences(storage: Storage): Record<string, string> {
  const out: Record<string, string> = {};
  for (const key of PREFERENCE_KEYS) {
    const value = storage.getItem(key);
    if (value !== null) out[key] = value;
  }
  return out;
}
