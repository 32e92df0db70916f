// How the page changes the records. The data functions keep the codex
// document in step (see docMirror); this adds what the page needs around them.
import {
  dbCreateCodexEntry,
  dbDeleteCodexEntry,
  dbRestoreCodexEntry,
  dbUpdateCodexEntry,
  type CodexEntryFields,
  type LocalCodexEntry,
} from '../../../data/functions';
import logger from '../../../platform/logger';
import { removeCodexImage } from './imageStore';
import './docMirror';

/**
 * Stores changed fields. An entry known so far only from the codex document
 * (made on another device) gets its record first, so the edit is not lost.
 */
export async function storeEntryFields(entry: LocalCodexEntry, fields: CodexEntryFields): Promise<boolean> {
  try {
    if ((await dbUpdateCodexEntry(entry.id, fields)) === null) await dbRestoreCodexEntry({ ...entry, ...fields });
    return true;
  } catch (error) {
    logger.error(`codex entry ${entry.id} not stored`, 'Codex', { error });
    return false;
  }
}

export type NewEntryDraft = Pick<LocalCodexEntry, 'type' | 'name' | 'emoji' | 'description' | 'tags' | 'aliases'>;

export function createEntry(projectId: string, draft: NewEntryDraft): Promise<LocalCodexEntry> {
  return dbCreateCodexEntry(projectId, { ...draft, fields: {}, linkedScenes: [] });
}

/** The record and its full-size picture go; the picture is no use to anyone once the entry is gone. */
export async function removeEntry(entry: LocalCodexEntry): Promise<boolean> {
  try {
    await dbDeleteCodexEntry(entry.id);
  } catch (error) {
    logger.error(`codex entry ${entry.id} not deleted`, 'Codex', { error });
    return false;
  }
  void removeCodexImage(entry.id);
  return true;
}

export async function restoreEntry(entry: LocalCodexEntry): Promise<boolean> {
  try {
    await dbRestoreCodexEntry(entry);
    return true;
  } catch (error) {
    logger.error(`codex entry ${entry.id} not restored`, 'Codex', { error });
    return false;
  }
}
