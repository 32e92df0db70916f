import type { Editor } from '@tiptap/core';
import { insertPlainText } from '../core/editorContent';
import { textToSceneDocument } from '../core/textToSceneDocument';
import { safeLinkHref } from '../core/safeLink';
import { makeTestEditor, paragraph, pasteHtml, pastePlainText, sceneOf } from '../core/testEditor';
import { forgetCopiedAnchors, setPastedCommentHandler } from './pasteGuard';
import type { SceneNode } from '../core/sceneDocument';

function marksIn(editor: Editor): Array<{ type: string; attrs: Record<string, unknown> }> {
  const out: Array<{ type: string; attrs: Record<string, unknown> }> = [];
  editor.state.doc.descendants((node) => {
    for (const mark of node.marks) out.push({ type: mark.type.name, attrs: mark.attrs });
  });
  return out;
}

function pasteInto(html: string): Editor {
  const editor = makeTestEditor(sceneOf(paragraph('')));
  pasteHtml(editor, html);
  return editor;
}

describe('pasted links', () => {
  it.each([
    ['https://example.org/a', 'https://example.org/a'],
    ['http://example.org', 'http://example.org/'],
    ['mailto:anna@example.org', 'mailto:anna@example.org'],
    ['javascript:alert(1)', null],
    ['JaVaScRiPt:alert(1)', null],
    ['java\tscript:alert(1)', null],
    ['data:text/html,<b>x</b>', null],
    ['file:///etc/passwd', null],
    ['/relative/path', null],
    ['quillstead://app/index.html', null],
    ['', null],
  ])('%j is allowed as %j', (href, expected) => {
    expect(safeLinkHref(href)).toBe(expected);
  });

  it('keeps an https link and drops a javascript: link, keeping its text', () => {
    const editor = pasteInto('<p><a href="https://example.org">good</a> and <a href="javascript:alert(1)">bad</a></p>');
    expect(editor.getText()).toContain('good and bad');
    const links = marksIn(editor).filter((m) => m.type === 'link');
    expect(links.map((l) => l.attrs.href)).toEqual(['https://example.org']);
    expect(editor.getHTML()).not.toContain('javascript:');
  });

  it('does not let a click on a link navigate the web view', () => {
    const editor = pasteInto('<p><a href="https://example.org">good</a></p>');
    const anchor = editor.view.dom.querySelector('a')!;
    const click = new MouseEvent('click', { bubbles: true, cancelable: true });
    anchor.dispatchEvent(click);
    expect(click.defaultPrevented).toBe(true);
  });

  it('drops script and event handlers from pasted HTML', () => {
    const editor = pasteInto('<p onclick="alert(1)">text<img src=x onerror="alert(1)"><script>alert(2)</script></p>');
    expect(editor.getHTML()).not.toMatch(/onclick|onerror|script/);
    expect(editor.getText()).toContain('text');
  });
});

describe('pasted codex and comment anchors', () => {
  beforeEach(() => forgetCopiedAnchors());

  it('drops codex and comment marks pasted from outside, keeping the text', () => {
    const editor = pasteInto(
      '<p><span data-codex="forged" data-tooltip="Evil — x" class="codex-mark">Anna</span> met ' +
        '<span class="comment-mark" data-comment="c-forged" data-color="red">Ben</span></p>',
    );
    expect(editor.getText()).toContain('Anna met Ben');
    expect(marksIn(editor).filter((m) => m.type === 'codex' || m.type === 'comment')).toEqual([]);
  });

  function copyFromOwnEditor(content: SceneNode[]): string {
    const source = makeTestEditor({ type: 'doc', content: [{ type: 'paragraph', content }] });
    const slice = source.state.doc.slice(1, source.state.doc.content.size - 1);
    return source.view.serializeForClipboard(slice).dom.innerHTML;
  }
  const commented = (text: string, id: string) => ({ type: 'text', text, marks: [{ type: 'comment', attrs: { id, category: 'plot', color: null } }] });

  it.each([
    // A copy of commented text is a comment of its own: one new id per copied comment.
    ['with a comment feature', (id: string) => `${id}-copy`, ['c1-copy', 'c1-copy', 'c2-copy']],
    ['without one, the copy is left uncommented', null, []],
  ])('comments copied in this program come back with new ids %s', (_name, handler, expected) => {
    const calls: string[] = [];
    setPastedCommentHandler(handler && ((id) => (calls.push(id), handler(id))));
    const html = copyFromOwnEditor([commented('Anna', 'c1'), { type: 'text', text: ' and ' }, commented('Ben', 'c1'), commented('!', 'c2')]);
    const target = makeTestEditor(sceneOf(paragraph('')));
    pasteHtml(target, html);
    setPastedCommentHandler(null);
    expect(target.getText()).toBe('Anna and Ben!');
    expect(marksIn(target).filter((m) => m.type === 'comment').map((m) => m.attrs.id)).toEqual(expected);
    expect(calls).toEqual(handler ? ['c1', 'c2'] : []);
  });

  it('copies no comment for a paste a read-only editor refuses', () => {
    const calls: string[] = [];
    setPastedCommentHandler((id) => (calls.push(id), `${id}-copy`));
    const html = copyFromOwnEditor([commented('Anna', 'c1')]);
    const target = makeTestEditor(sceneOf(paragraph('Kept')), { editable: false });
    pasteHtml(target, html);
    setPastedCommentHandler(null);
    expect(target.getText()).toBe('Kept');
    expect(calls).toEqual([]);
  });

  it('keeps the codex links of text copied out of this program’s own editor', () => {
    const html = copyFromOwnEditor([{ type: 'text', text: 'Anna', marks: [{ type: 'codex', attrs: { id: 'x1' } }] }]);
    const target = makeTestEditor(sceneOf(paragraph('')));
    pasteHtml(target, html);
    expect(marksIn(target).filter((m) => m.type === 'codex').map((m) => m.attrs.id)).toEqual(['x1']);
  });
});

describe('text put into the editor from strings', () => {
  it('is built as text nodes, never parsed as HTML', () => {
    const text = '<img src=x onerror="alert(1)">\n<b>not bold</b>';
    const editor = makeTestEditor(textToSceneDocument(text));
    expect(editor.getText({ blockSeparator: '\n' })).toBe(text);
    expect(editor.view.dom.querySelector('img, b')).toBeNull();
    expect(marksIn(editor)).toEqual([]);
  });
});

describe('the editable flag', () => {
  it('blocks typing and pasting while the writer may not edit text', () => {
    const editor = makeTestEditor(sceneOf(paragraph('Kept', { pid: 'kept0001' })), { editable: false });
    expect(editor.view.editable).toBe(false);
    pastePlainText(editor, 'Added');
    pasteHtml(editor, '<p>Added</p>');
    expect(insertPlainText(editor, 'Added')).toBe(false);
    expect(editor.getText()).toBe('Kept');
    expect(editor.view.dom.getAttribute('contenteditable')).toBe('false');
  });
});
