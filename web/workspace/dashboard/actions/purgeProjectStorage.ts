// What a deleted project leaves in local storage outside the persistence
// domains: CRDT states, scene history entries, the CRDT outbox, and the small
// per-project keys features keep for themselves (last scene, prompt history,
// writer memory, chat sessions, …).

export const SCENE_HISTORY_KEY = 'quillstead:crdt:scene-history:v1';
export const CRDT_OUTBOX_KEY = 'qs_crdt_outbox_v1';
export const LAST_PROJECT_KEY = 'quillstead:lastProject';

const OWN_KEY = /^(quillstead|qs)[:_]/;

function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

/**
 * Keys of ours that name the project as a whole segment, so that the project
 * "a1" never takes the keys of "a10" with it.
 */
export function isProjectKey(key: string, projectId: string): boolean {
  if (!OWN_KEY.test(key) || projectId === '') return false;
  return new RegExp(`[:_]${escapeRegExp(projectId)}(?:$|[:_])`).test(key);
}

function readJson(storage: Storage, key: string): unknown {
  try {
    const raw = storage.getItem(key);
    return raw === null ? undefined : (JSON.parse(raw) as unknown);
  } catch {
    return undefined;
  }
}

function writeJson(storage: Storage, key: string, value: unknown): void {
  try {
    storage.setItem(key, JSON.stringify(value));
  } catch {
    // A full storage keeps the old value; the entries are unreachable anyway.
  }
}

/** Removes the project's traces; gives the keys it removed or rewrote. */
export function purgeProjectStorage(storage: Storage, projectId: string): string[] {
  const touched: string[] = [];
  const keys: string[] = [];
  for (let i = 0; i < storage.length; i += 1) {
    const key = storage.key(i);
    if (key !== null) keys.push(key);
  }
  for (const key of keys) {
    if (isProjectKey(key, projectId)) {
      storage.removeItem(key);
      touched.push(key);
    }
  }

  const history = readJson(storage, SCENE_HISTORY_KEY);
  if (history && typeof history === 'object' && !Array.isArray(history)) {
    const kept = Object.fromEntries(Object.entries(history).filter(([member]) => !member.startsWith(`${projectId}:`)));
    if (Object.keys(kept).length !== Object.keys(history).length) {
      writeJson(storage, SCENE_HISTORY_KEY, kept);
      touched.push(SCENE_HISTORY_KEY);
    }
  }

  const outbox = readJson(storage, CRDT_OUTBOX_KEY);
  if (Array.isArray(outbox)) {
    const kept = outbox.filter((entry) => !(entry && typeof entry === 'object' && entry.projectId === projectId));
    if (kept.length !== outbox.length) {
      writeJson(storage, CRDT_OUTBOX_KEY, kept);
      touched.push(CRDT_OUTBOX_KEY);
    }
  }

  if (storage.getItem(LAST_PROJECT_KEY) === projectId) {
    storage.removeItem(LAST_PROJECT_KEY);
    touched.push(LAST_PROJECT_KEY);
  }
  return touched;
}
