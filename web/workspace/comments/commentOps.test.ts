// The comment operations on real editors (plain and bound to a CRDT
// document) over a fresh data layer.
import * as Y from 'yjs';
import { dbGetCommentById, dbGetCommentsByScene } from '../../data/functions';
import { startFreshWindow } from '../../data/testing/freshWindow';
import type { PersistenceEngine } from '../../data/persistence';
import { makeBoundTestEditor, makeTestEditor, paragraph, pasteHtml, sceneOf } from '../editor/core/testEditor';
import { loadSceneDocument } from '../editor/core/editorContent';
import { setPastedCommentHandler } from '../editor/extensions/pasteGuard';
import { acceptAiBatch, addComment, addReply, applySuggestedReplace, collectCommentMarkRanges, copyCommentForPaste, findCommentMarkRange, rematchOnLoad } from './commentOps';

let engine: PersistenceEngine;
beforeEach(() => {
  localStorage.clear();
  engine = startFreshWindow();
});
afterEach(() => engine.dispose());

const me = { id: 'u1', role: 'author', name: 'Ann' };
const textOf = (editor: ReturnType<typeof makeTestEditor>) => editor.state.doc.textBetween(0, editor.state.doc.content.size, '\n');

function commentOn(editor: ReturnType<typeof makeTestEditor>, from: number, to: number, body = 'Tighten this.') {
  editor.commands.setTextSelection({ from, to });
  return addComment({ editor, sceneId: 's1', projectId: 'p1', body, type: 'note', author: me })!;
}

describe('comments on a scene', () => {
  it('stores the body, the anchor under its own id and a mark that no undo removes', () => {
    const editor = makeTestEditor(sceneOf(paragraph('The red door opened.')));
    const comment = commentOn(editor, 5, 13);
    expect(dbGetCommentById(comment.id)).toMatchObject({ body: 'Tighten this.', anchor: { markId: comment.id, quote: 'red door', prefix: 'The ', suffix: ' opened.' } });
    expect(findCommentMarkRange(editor, comment.id)).toEqual({ from: 5, to: 13 });
    editor.commands.undo();
    expect(findCommentMarkRange(editor, comment.id)).toEqual({ from: 5, to: 13 });
    editor.commands.setTextSelection(3);
    expect(addComment({ editor, sceneId: 's1', projectId: 'p1', body: '', type: 'note', author: me })).toBeNull();
  });

  it('finds comments again on load: by mark, by quote after the text moved, orphaned once it is gone', () => {
    const first = makeTestEditor(sceneOf(paragraph('The red door opened.'), paragraph('A blue window.')));
    const door = commentOn(first, 5, 13);
    const window = commentOn(first, 25, 36);
    // Loaded again without marks, the door's sentence moved and the window deleted.
    const reloaded = makeTestEditor(sceneOf(paragraph('New opening.'), paragraph('The red door opened.')));
    expect(rematchOnLoad(reloaded, 's1')).toEqual({ rematched: [door.id], orphaned: [window.id] });
    expect(reloaded.state.doc.textBetween(...Object.values(findCommentMarkRange(reloaded, door.id)!) as [number, number])).toBe('red door');
    expect(dbGetCommentById(window.id)?.anchor.orphaned).toBe(true);
    // The window's text comes back: the flag is cleared.
    loadSceneDocument(reloaded, sceneOf(paragraph('The red door opened.'), paragraph('A blue window.')));
    expect(rematchOnLoad(reloaded, 's1').rematched).toContain(window.id);
    expect(dbGetCommentById(window.id)?.anchor.orphaned).toBe(false);
  });

  it('a reply carries its root’s scene and anchor, and nothing for blank text or a missing root', () => {
    const editor = makeTestEditor(sceneOf(paragraph('The red door opened.')));
    const root = commentOn(editor, 5, 13);
    const reply = addReply(root.id, '  Agreed.  ', me, ['u2'])!;
    expect(reply).toMatchObject({ parentId: root.id, threadRootId: root.id, sceneId: 's1', body: 'Agreed.', mentions: ['u2'], anchor: { quote: 'red door' } });
    expect(addReply(root.id, '   ', me)).toBeNull();
    expect(addReply('missing', 'Hello', me)).toBeNull();
  });

  it('a pasted copy of commented text is a comment of its own', () => {
    const editor = makeTestEditor(sceneOf(paragraph('The red door opened.'), paragraph('')));
    const comment = commentOn(editor, 5, 13);
    setPastedCommentHandler((id) => copyCommentForPaste(id, 's2'));
    try {
      const html = editor.view.serializeForClipboard(editor.state.doc.slice(5, 13)).dom.innerHTML;
      editor.commands.setTextSelection(editor.state.doc.content.size - 1);
      pasteHtml(editor, html);
    } finally {
      setPastedCommentHandler(null);
    }
    const ids = [...collectCommentMarkRanges(editor.state.doc).keys()];
    expect(ids).toHaveLength(2);
    const copy = dbGetCommentById(ids.find((id) => id !== comment.id)!)!;
    expect(copy).toMatchObject({ sceneId: 's2', body: 'Tighten this.', anchor: { markId: copy.id, quote: 'red door' } });
    expect(dbGetCommentById(comment.id)?.sceneId).toBe('s1');
  });
});

describe('AI review notes', () => {
  const items = [
    { quote: 'red door', category: 'style' as const, body: 'Which door?', suggestedReplace: 'crimson gate' },
    { quote: 'door', category: 'plot' as const, body: 'Twice.' },
    { quote: 'not in the scene', category: 'plot' as const, body: 'Lost.' },
  ];

  it('are placed where their quote is unique and orphaned otherwise', () => {
    const editor = makeTestEditor(sceneOf(paragraph('The red door opened. Another door.')));
    const created = acceptAiBatch(editor, 's1', 'p1', items);
    expect(created.map((c) => [c.body, c.anchor.orphaned, !!findCommentMarkRange(editor, c.id)])).toEqual([
      ['Which door?', false, true],
      ['Twice.', true, false],
      ['Lost.', true, false],
    ]);
    expect(dbGetCommentsByScene('s1').every((c) => c.type === 'ai' && c.aiStatus === 'pending' && c.authorUserId === 'ai')).toBe(true);
  });

  it.each([
    ['a plain editor', () => Promise.resolve(makeTestEditor(sceneOf(paragraph('The red door opened.'))))],
    [
      'an editor bound to a CRDT document',
      async () => {
        const doc = new Y.Doc();
        const editor = await makeBoundTestEditor(doc);
        loadSceneDocument(editor, sceneOf(paragraph('The red door opened.')));
        return editor;
      },
    ],
  ])('accepting a suggestion in %s is one change the writer can undo', async (_name, make) => {
    const editor = await make();
    const [note] = acceptAiBatch(editor, 's1', 'p1', [items[0]]);
    expect(applySuggestedReplace(editor, note.id)).toBe(true);
    expect(textOf(editor)).toBe('The crimson gate opened.');
    expect(dbGetCommentById(note.id)?.anchor.quote).toBe('crimson gate');
    editor.commands.undo();
    expect(textOf(editor)).toBe('The red door opened.');
  });
});
