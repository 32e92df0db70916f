// The desktop store can swap a key only over the text a write read
// (`localStorage.compareAndSetItem`, judged under the store's write lock).
// Where every write of a key goes through it, no write replaces one its
// writer never saw: each key's history is a line, and a stored write always
// holds everything stored before it.

type SwappingStorage = Storage & { compareAndSetItem(key: string, expected: string | null, value: string): boolean };

export function swapsKeys(storage: Storage): storage is SwappingStorage {
  return typeof (storage as Partial<SwappingStorage>).compareAndSetItem === 'function';
}

/**
 * Writes `text` under `key` if it still holds `read` (null: absent). Answers
 * false when the store refused because another window wrote in between; a
 * store that cannot tell writes and answers true.
 */
export function writeOver(storage: Storage, key: string, read: string | null, text: string): boolean {
  if (!swapsKeys(storage)) {
    storage.setItem(key, text);
    return true;
  }
  return storage.compareAndSetItem(key, read, text);
}
