import { loadSceneDocument } from '../core/editorContent';
import { makeTestEditor, paragraph, pasteHtml, pidsOf, sceneOf } from '../core/testEditor';

describe('paragraph ids while editing', () => {
  it('keeps the first half’s pid when a paragraph is split and gives the second a new one', () => {
    const editor = makeTestEditor(sceneOf(paragraph('Before after', { pid: 'aaaaaaaa' })));
    editor.commands.setTextSelection(7);
    editor.commands.splitBlock();
    const [first, second] = pidsOf(editor);
    expect(first).toBe('aaaaaaaa');
    expect(second).toMatch(/^[0-9a-f]{8}$/);
    expect(editor.state.doc.child(1).textContent).toBe(' after');
  });

  it('undoes a split in one step, without bringing ids back as a step of their own', () => {
    const editor = makeTestEditor(sceneOf(paragraph('Before after', { pid: 'aaaaaaaa' })));
    editor.commands.setTextSelection(7);
    editor.commands.splitBlock();
    editor.commands.undo();
    expect(editor.state.doc.childCount).toBe(1);
    expect(pidsOf(editor)).toEqual(['aaaaaaaa']);
    expect(editor.can().undo()).toBe(false);
  });

  it('gives distinct ids to loaded paragraphs without one, and to identical ones', () => {
    const editor = makeTestEditor(sceneOf(paragraph('')));
    loadSceneDocument(editor, sceneOf(paragraph('Yes.', { pid: 'dup00001' }), paragraph('Yes.', { pid: 'dup00001' }), paragraph('')));
    const pids = pidsOf(editor);
    expect(pids.every((pid) => typeof pid === 'string' && pid.length === 8)).toBe(true);
    expect(new Set(pids).size).toBe(3);
  });

  it('re-pids pasted copies of existing blocks and leaves the originals their ids', () => {
    const editor = makeTestEditor(sceneOf(paragraph('Same', { pid: 'orig0001' }), paragraph('Tail', { pid: 'tail0001' })));
    editor.commands.setTextSelection(editor.state.doc.content.size - 1);
    pasteHtml(editor, '<p data-pid="orig0001">Same</p><p data-pid="tail0001">Copy</p><p data-pid="orig0001">Again</p>');
    const texts: string[] = [];
    editor.state.doc.forEach((node) => texts.push(node.textContent));
    const pids = pidsOf(editor);
    expect(texts).toEqual(['Same', 'TailSame', 'Copy', 'Again']);
    expect(pids.slice(0, 2)).toEqual(['orig0001', 'tail0001']);
    expect(new Set(pids).size).toBe(4);
  });

  it('gives headings a pid too', () => {
    const editor = makeTestEditor(sceneOf(paragraph('Title')));
    editor.commands.setTextSelection(1);
    editor.commands.toggleHeading({ level: 1 });
    const [pid] = pidsOf(editor);
    expect(editor.state.doc.child(0).type.name).toBe('heading');
    expect(pid).toHaveLength(8);
  });
});
