import { describe, expect, it } from 'vitest';
import { makeTestEditor } from '../../editor/core/testEditor';
import { aiParagraphs, insertAiText } from './aiText';

describe('AI text inserted into a scene', () => {
  it('splits the answer into paragraphs at blank lines', () => {
    expect(aiParagraphs('One line\ncontinued.\n\n\nTwo.\r\n\r\n  ').map((p) => p.content?.[0].text)).toEqual(['One line continued.', 'Two.']);
  });

  it('goes in as plain text: markup in the answer stays visible and makes no marks or nodes', () => {
    const editor = makeTestEditor({ type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'Start.' }] }] });
    editor.commands.setTextSelection(editor.state.doc.content.size - 1);
    const answer = '<b>Bold?</b> <img src=x onerror="alert(1)">\n\n<script>alert(2)</script> then text';
    expect(insertAiText(editor, answer)).toBe(true);
    const json = JSON.stringify(editor.getJSON());
    expect(json).not.toContain('"bold"');
    expect(json).not.toContain('"image"');
    expect(editor.getText()).toContain('<b>Bold?</b> <img src=x onerror="alert(1)">');
    expect(editor.getText()).toContain('<script>alert(2)</script> then text');
    expect(editor.view.dom.querySelector('img, script, b')).toBeNull();
  });

  it('inserts nothing without an editor or text', () => {
    expect(insertAiText(null, 'Some text')).toBe(false);
    const editor = makeTestEditor();
    expect(insertAiText(editor, ' \n\n ')).toBe(false);
  });
});
