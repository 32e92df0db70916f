import type { Editor } from '@tiptap/core';
import { loadSceneDocument } from '../core';
import { makeTestEditor } from '../core/testEditor';
import { codexDescriptionDocument, codexDescriptionOf } from './codexText';

describe('a codex description in the editor', () => {
  let editor: Editor;
  beforeEach(() => {
    editor = makeTestEditor();
  });
  afterEach(() => editor.destroy());

  it.each([
    ['one line', 'A tall woman.'],
    ['lines stay lines (never "Line oneLine two")', 'Line one\nLine two'],
    ['a blank line between paragraphs', 'Born in Kyiv.\n\nLeft in 1990.'],
    ['markup stays text', '<img src=x onerror=alert(1)> & "quotes"'],
    ['nothing', ''],
  ])('round-trips %s', (_name, description) => {
    loadSceneDocument(editor, codexDescriptionDocument(description));
    expect(codexDescriptionOf(editor)).toBe(description);
    expect(editor.view.dom.querySelector('img')).toBeNull();
  });

  it('a destroyed editor gives no text', () => {
    editor.destroy();
    expect(codexDescriptionOf(editor)).toBe('');
  });
});
