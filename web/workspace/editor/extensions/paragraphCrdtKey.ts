import type { EditorState } from '@tiptap/pm/state';
import * as Y from 'yjs';
import { absolutePositionToRelativePosition, ySyncPluginKey } from 'y-prosemirror';
import { bytesToBase64 } from '../../../data/crdt';

interface SyncState {
  type?: Y.XmlFragment;
  binding?: { mapping: Map<unknown, unknown> } | null;
}

/**
 * The CRDT key of the block starting at `blockPos`: the base64 text of the
 * encoded relative position of its start. Stable across other writers' edits,
 * unlike a document position. Null when the editor is not bound to a document.
 */
export function paragraphCrdtKeyAt(state: EditorState, blockPos: number): string | null {
  const sync = ySyncPluginKey.getState(state) as SyncState | undefined;
  if (!sync?.type || !sync.binding) return null;
  try {
    const relative = absolutePositionToRelativePosition(blockPos, sync.type, sync.binding.mapping as never);
    return bytesToBase64(Y.encodeRelativePosition(relative));
  } catch {
    return null;
  }
}

/** The CRDT key of the paragraph around the cursor. */
export function paragraphCrdtKeyAtCursor(state: EditorState): string | null {
  const { $from } = state.selection;
  for (let depth = $from.depth; depth > 0; depth -= 1) {
    if ($from.node(depth).isTextblock) return paragraphCrdtKeyAt(state, $from.before(depth));
  }
  return null;
}
