// Helpers for tests that need a real editor on a jsdom page.
import { Editor } from '@tiptap/core';
import type * as Y from 'yjs';
import { sceneFragment } from './sceneCrdt';
import { liveEditorExtensions } from './sceneExtensions';
import type { SceneDocument } from './sceneDocument';

// Every test editor is destroyed after its test: a live view keeps timers that
// would otherwise fire after the test environment has gone.
const liveEditors = new Set<Editor>();
afterEach(() => {
  for (const editor of liveEditors) if (!editor.isDestroyed) editor.destroy();
  liveEditors.clear();
});

function track(editor: Editor): Editor {
  liveEditors.add(editor);
  return editor;
}

export function makeTestEditor(content?: SceneDocument, options: { editable?: boolean } = {}): Editor {
  const element = document.createElement('div');
  document.body.appendChild(element);
  return track(new Editor({ element, extensions: liveEditorExtensions({ fragment: null }), content, editable: options.editable ?? true }));
}

/** An editor bound to a CRDT document, resolved once the document has been rendered into it. */
export function makeBoundTestEditor(doc: Y.Doc): Promise<Editor> {
  const element = document.createElement('div');
  document.body.appendChild(element);
  return new Promise((resolve) => {
    const editor: Editor = track(
      new Editor({
        element,
        extensions: liveEditorExtensions({ fragment: sceneFragment(doc), onFirstRender: () => queueMicrotask(() => resolve(editor)) }),
      }),
    );
  });
}

export function paragraph(text: string, attrs?: Record<string, unknown>) {
  return { type: 'paragraph', ...(attrs ? { attrs } : {}), ...(text ? { content: [{ type: 'text', text }] } : {}) };
}

export function sceneOf(...blocks: ReturnType<typeof paragraph>[]): SceneDocument {
  return { type: 'doc', content: blocks };
}

export function pidsOf(editor: Editor): Array<string | null> {
  const pids: Array<string | null> = [];
  editor.state.doc.forEach((node) => pids.push((node.attrs.pid as string | null) ?? null));
  return pids;
}

/** jsdom has no ClipboardEvent; ProseMirror only needs an event object to hand to its handlers. */
export function pasteHtml(editor: Editor, html: string): void {
  editor.view.pasteHTML(html, new Event('paste') as ClipboardEvent);
}

export function pastePlainText(editor: Editor, text: string): void {
  editor.view.pasteText(text, new Event('paste') as ClipboardEvent);
}
