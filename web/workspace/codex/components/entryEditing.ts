// How the page's parts change an entry: one path for every edit.
import type { CodexEntryFields } from '../../../data/functions';

export interface EntryEditing {
  /** A text field changed: the list shows it at once, the record gets it when the field is left. */
  typed(entryId: string, fields: CodexEntryFields): void;
  /** The writer left a text field: what it changed is stored now. */
  left(entryId: string): void;
  /** Stored at once: selects, pickers, renames, removals. */
  set(entryId: string, fields: CodexEntryFields): void;
  /** Changes the list only ("+ Field" before the new field is named or filled). */
  shown(entryId: string, fields: CodexEntryFields): void;
}
