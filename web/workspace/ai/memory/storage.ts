// Where the writer memory lives: the local-storage mirror always, and inside
// the desktop program the file projects/<projectId>/WRITER_MEMORY.md of the
// data directory.
//
// A saved edit must never come undone: when the file cannot be written, the
// mirror is marked as ahead of it, and reading then keeps the mirror (and
// writes it to the file again) instead of copying the older file over it.
import { isDesktop } from '../../../platform/native';
import { fs } from '../../../platform/services';
import { mergeWriterMemoryContent, type MemoryUpdate } from './merge';
import { scaffoldWriterMemory } from './sections';

export const MEMORY_FILE_NAME = 'WRITER_MEMORY.md';
const mirrorKey = (projectId: string) => `qs_writer_memory_${projectId}`;
const aheadKey = (projectId: string) => `qs_writer_memory_ahead_${projectId}`;
export const memoryTimeKey = (projectId: string) => `qs_writer_memory_ts_${projectId}`;

/** Ids that may name a folder: a UUID or a "project-…" id, never a path. */
const PLAIN_ID = /^[A-Za-z0-9_-]{1,64}$/;

export function isPlainProjectId(projectId: string): boolean {
  return PLAIN_ID.test(projectId);
}

function fileFolder(projectId: string): string | null {
  return isDesktop() && isPlainProjectId(projectId) ? `projects/${projectId}` : null;
}

function readKey(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

function writeKey(key: string, value: string | null): boolean {
  try {
    if (value === null) localStorage.removeItem(key);
    else localStorage.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

export function readWriterMemorySync(projectId: string, title?: string): string {
  const mirror = readKey(mirrorKey(projectId));
  return mirror && mirror.trim() ? mirror : scaffoldWriterMemory(title);
}

async function writeFile(folder: string, text: string): Promise<boolean> {
  try {
    await fs.mkdir(folder);
    await fs.writeTextFile(`${folder}/${MEMORY_FILE_NAME}`, text);
    return true;
  } catch {
    return false;
  }
}

export async function readWriterMemory(projectId: string, title?: string): Promise<string> {
  const folder = fileFolder(projectId);
  if (!folder) return readWriterMemorySync(projectId, title);
  const mirror = readKey(mirrorKey(projectId));
  if (readKey(aheadKey(projectId)) && mirror && mirror.trim()) {
    if (await writeFile(folder, mirror)) writeKey(aheadKey(projectId), null);
    return mirror;
  }
  try {
    const text = await fs.readTextFile(`${folder}/${MEMORY_FILE_NAME}`);
    if (text.trim()) {
      writeKey(mirrorKey(projectId), text);
      return text;
    }
  } catch {
    // No file yet, or unreadable: the mirror answers instead.
  }
  return readWriterMemorySync(projectId, title);
}

/** Resolves true when the text is kept somewhere; never rejects. */
export async function writeWriterMemory(projectId: string, text: string): Promise<boolean> {
  const mirrored = writeKey(mirrorKey(projectId), text);
  const folder = fileFolder(projectId);
  if (!folder) return mirrored;
  const filed = await writeFile(folder, text);
  if (filed) writeKey(aheadKey(projectId), null);
  else if (mirrored) writeKey(aheadKey(projectId), '1');
  return mirrored || filed;
}

export async function mergeWriterMemory(projectId: string, update: MemoryUpdate, title?: string): Promise<{ text: string; stored: boolean }> {
  const merged = mergeWriterMemoryContent(await readWriterMemory(projectId, title), update);
  return { text: merged, stored: await writeWriterMemory(projectId, merged) };
}

export function stampWriterMemory(projectId: string, at: Date = new Date()): void {
  writeKey(memoryTimeKey(projectId), at.toISOString());
}

export function writerMemoryStamp(projectId: string): string | null {
  return readKey(memoryTimeKey(projectId));
}
