import type { Editor } from '@tiptap/core';
import { dbCreateCodexEntry, type LocalCodexEntry } from '../../../data/functions';
import { linkSelectionToCodex, type CodexDraft } from '../core';

export interface AddToCodexDeps {
  create?: typeof dbCreateCodexEntry;
}

/**
 * Creates the entry and marks the selection (when there still is one) as its
 * explicit link. The entry is returned so the page can list and highlight it.
 */
export async function addSelectionToCodex(
  projectId: string,
  editor: Editor | null,
  draft: CodexDraft,
  deps: AddToCodexDeps = {},
): Promise<LocalCodexEntry> {
  const create = deps.create ?? dbCreateCodexEntry;
  const entry = await create(projectId, {
    name: draft.name.trim(),
    type: draft.type,
    description: draft.description,
    emoji: '',
    tags: [],
    aliases: [],
    linkedScenes: [],
  });
  linkSelectionToCodex(editor, entry);
  return entry;
}
