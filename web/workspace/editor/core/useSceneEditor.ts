import type { Editor } from '@tiptap/core';
import type { Transaction } from '@tiptap/pm/state';
import { useEditor } from '@tiptap/react';
import { useEffect, useMemo, useRef, useState, type MutableRefObject, type RefObject } from 'react';
import { ySyncPluginKey } from 'y-prosemirror';
import type * as Y from 'yjs';
import logger from '../../../platform/logger';
import { sceneFragment } from './sceneCrdt';
import { liveEditorExtensions } from './sceneExtensions';
import { typewriterScrollTop } from './typewriterScroll';

export type EditorSaveStatus = 'saved' | 'dirty' | 'saving' | 'error';

export interface SceneEditorChange {
  /** The change came from the CRDT document (another writer, a restore), not from typing here. */
  remote: boolean;
  transaction: Transaction;
}

export type SceneEditorUpdateHandler = (editor: Editor, change: SceneEditorChange) => void;

export interface UseSceneEditorOptions {
  typewriterMode: boolean;
  editorScrollRef: RefObject<HTMLElement | null>;
  /** The scene's CRDT document, or null on the plain record path. A new document makes a new editor. */
  collaborationDoc: Y.Doc | null;
  /** Follows the writer's `canEditText`. */
  editable: boolean;
  /** Opens a checked external link outside the web view. */
  openLink?: (href: string) => void;
}

export interface UseSceneEditorResult {
  editor: Editor | null;
  saveStatus: EditorSaveStatus;
  setSaveStatus: (status: EditorSaveStatus) => void;
  /** The autosave timer slot, owned by the page's save controller. */
  saveTimeout: MutableRefObject<ReturnType<typeof setTimeout> | null>;
  /** Called on every document change. */
  onUpdateRef: MutableRefObject<SceneEditorUpdateHandler | null>;
  /**
   * True once the editor shows its scene's content: on the CRDT path after the
   * document's first render, on the plain path at once (the page loads the
   * record itself). Until then an empty editor says nothing about the scene.
   */
  bound: boolean;
}

function isRemote(transaction: Transaction): boolean {
  const meta = transaction.getMeta(ySyncPluginKey) as { isChangeOrigin?: boolean } | undefined;
  return !!meta?.isChangeOrigin;
}

export function useSceneEditor(options: UseSceneEditorOptions): UseSceneEditorResult {
  const { typewriterMode, editorScrollRef, collaborationDoc, editable } = options;
  const [saveStatus, setSaveStatus] = useState<EditorSaveStatus>('saved');
  const [boundDoc, setBoundDoc] = useState<Y.Doc | null>(null);
  const saveTimeout = useRef<ReturnType<typeof setTimeout> | null>(null);
  const onUpdateRef = useRef<SceneEditorUpdateHandler | null>(null);
  const openLinkRef = useRef(options.openLink);
  openLinkRef.current = options.openLink;
  const typewriterRef = useRef(typewriterMode);
  typewriterRef.current = typewriterMode;
  const editableRef = useRef(editable);
  editableRef.current = editable;

  const extensions = useMemo(
    () =>
      liveEditorExtensions({
        fragment: collaborationDoc ? sceneFragment(collaborationDoc) : null,
        onFirstRender: () => setBoundDoc(collaborationDoc),
        openLink: (href) => openLinkRef.current?.(href),
      }),
    [collaborationDoc],
  );

  const editor = useEditor(
    {
      extensions,
      editable: editableRef.current,
      immediatelyRender: true,
      shouldRerenderOnTransaction: false,
      // Nothing here listens for the editor's "delete" events, and working
      // them out walks every change of every transaction.
      enableCoreExtensions: { delete: false },
      onUpdate: ({ editor: current, transaction }) => {
        try {
          onUpdateRef.current?.(current, { remote: isRemote(transaction), transaction });
        } catch (error) {
          logger.error('[editor] update handler failed', 'editor', { error });
        }
      },
      onSelectionUpdate: ({ editor: current }) => {
        if (!typewriterRef.current) return;
        const container = editorScrollRef.current;
        if (!container || current.isDestroyed) return;
        try {
          const caret = current.view.coordsAtPos(current.state.selection.head);
          const box = container.getBoundingClientRect();
          container.scrollTo({
            top: typewriterScrollTop(container.scrollTop, caret.top, box.top, container.clientHeight),
            behavior: 'smooth',
          });
        } catch {
          // No layout yet (hidden editor): nothing to scroll.
        }
      },
    },
    [extensions],
  );

  useEffect(() => {
    if (editor && !editor.isDestroyed && editor.isEditable !== editable) editor.setEditable(editable, false);
  }, [editor, editable]);

  const bound = collaborationDoc === null ? true : boundDoc === collaborationDoc;
  return { editor, saveStatus, setSaveStatus, saveTimeout, onUpdateRef, bound };
}
