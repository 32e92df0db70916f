// Stored text that could not be used is copied aside before anything can
// overwrite it, so a writer (or support) can still get it back.
import logger from '../../platform/logger';

export const QUARANTINE_PREFIX = 'quillstead:quarantine:';

export interface QuarantinedItem {
  key: string;
  label: string;
  keptAt: string;
  sizeChars: number;
}

function quarantineKeys(): string[] {
  const keys: string[] = [];
  try {
    for (let i = 0; i < localStorage.length; i += 1) {
      const key = localStorage.key(i);
      if (key?.startsWith(QUARANTINE_PREFIX)) keys.push(key);
    }
  } catch {
    // An unreadable store lists nothing.
  }
  return keys;
}

/**
 * Copies `raw` under `quillstead:quarantine:<label>:<time>` unless the same text
 * is already kept for that label (every start would otherwise add a copy).
 * Returns the key that holds the text, or null when it could not be stored.
 */
export function keepAside(label: string, raw: string): string | null {
  const prefix = `${QUARANTINE_PREFIX}${label}:`;
  for (const key of quarantineKeys()) {
    if (!key.startsWith(prefix)) continue;
    try {
      if (localStorage.getItem(key) === raw) return key;
    } catch {
      // Fall through and try to keep a fresh copy.
    }
  }
  const key = `${prefix}${new Date().toISOString()}`;
  try {
    localStorage.setItem(key, raw);
    return key;
  } catch (error) {
    logger.error(`${label}: unreadable stored data could not be kept aside`, 'persistence', { error });
    return null;
  }
}

export function listQuarantined(): QuarantinedItem[] {
  return quarantineKeys().map((key) => {
    const rest = key.slice(QUARANTINE_PREFIX.length);
    // The time holds ":" characters itself, so it is found by its shape.
    const timeStart = rest.search(/:\d{4}-\d{2}-\d{2}T/);
    const label = timeStart >= 0 ? rest.slice(0, timeStart) : rest;
    const keptAt = timeStart >= 0 ? rest.slice(timeStart + 1) : '';
    let sizeChars = 0;
    try {
      sizeChars = localStorage.getItem(key)?.length ?? 0;
    } catch {
      sizeChars = 0;
    }
    return { key, label, keptAt, sizeChars };
  });
}
