// The full-size avatar pictures, kept in IndexedDB under the entry id so the
// codex domain holds thumbnails only. Failures of the store are ignored: the
// thumbnail in the entry is what the page shows.
import logger from '../../../platform/logger';
import { makeCodexThumbnail } from './thumbnail';

export const CODEX_IMAGE_DB = 'quillstead-codex-images';
const DB_VERSION = 1;
const STORE = 'images';

export const AVATAR_IMAGE_TYPES = ['image/png', 'image/jpeg', 'image/webp', 'image/gif'] as const;
export const AVATAR_IMAGE_MAX_BYTES = 10 * 1024 * 1024;

let opened: Promise<IDBDatabase> | null = null;

function openImageDb(): Promise<IDBDatabase> {
  opened ??= new Promise<IDBDatabase>((resolve, reject) => {
    if (typeof indexedDB === 'undefined') {
      reject(new Error('IndexedDB is not available'));
      return;
    }
    const request = indexedDB.open(CODEX_IMAGE_DB, DB_VERSION);
    request.onupgradeneeded = () => {
      if (!request.result.objectStoreNames.contains(STORE)) request.result.createObjectStore(STORE);
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error ?? new Error('the image store did not open'));
  }).catch((error: unknown) => {
    opened = null;
    throw error;
  });
  return opened;
}

async function change(run: (store: IDBObjectStore) => void): Promise<void> {
  const db = await openImageDb();
  await new Promise<void>((resolve, reject) => {
    const transaction = db.transaction(STORE, 'readwrite');
    run(transaction.objectStore(STORE));
    transaction.oncomplete = () => resolve();
    transaction.onerror = () => reject(transaction.error ?? new Error('image store write failed'));
    transaction.onabort = () => reject(transaction.error ?? new Error('image store write aborted'));
  });
}

/** The thumbnail for the entry (null when none can be made); the full picture is kept aside when the store allows. */
export async function saveCodexImage(entryId: string, dataUrl: string): Promise<string | null> {
  const thumbnail = await makeCodexThumbnail(dataUrl);
  if (!thumbnail) return null;
  try {
    await change((store) => store.put(dataUrl, entryId));
  } catch (error) {
    logger.warn('codex picture kept as a thumbnail only: the image store refused it', 'Codex', { error });
  }
  return thumbnail;
}

export async function removeCodexImage(entryId: string): Promise<void> {
  try {
    await change((store) => store.delete(entryId));
  } catch (error) {
    logger.warn('codex picture not removed from the image store', 'Codex', { error });
  }
}

export type AvatarFileProblem = 'type' | 'size';

/** Only the four picture types, and at most 10 MiB. */
export function avatarFileProblem(file: Pick<File, 'type' | 'size'>): AvatarFileProblem | null {
  if (!(AVATAR_IMAGE_TYPES as readonly string[]).includes(file.type)) return 'type';
  if (file.size > AVATAR_IMAGE_MAX_BYTES) return 'size';
  return null;
}

