import { makeTestEditor, paragraph, sceneOf } from '../core/testEditor';
import { buildCodexCandidates } from './codexCandidates';

const anna = { id: 'cx-anna', name: 'Anna', aliases: ['Ann', ' x '], description: 'A'.repeat(150) };

function highlighted(text: string): string[] {
  const editor = makeTestEditor(sceneOf(paragraph(text)));
  editor.commands.setCodexHighlights([anna]);
  return [...editor.view.dom.querySelectorAll('.codex-mark')].map((el) => el.textContent ?? '');
}

describe('codex name highlighting', () => {
  it.each([
    ["Anna's coat", ['Anna']],
    ['Anna’s coat', ['Anna']],
    ['anna waved', ['anna']],
    ['Annabel came', []],
    ['Ann and Anna', ['Ann', 'Anna']],
    ['«Anna»—Ann.', ['Anna', 'Ann']],
  ])('%j highlights %j', (text, expected) => {
    expect(highlighted(text).sort()).toEqual([...expected].sort());
  });

  it('builds candidates longest first and shortens long descriptions in the tooltip', () => {
    const candidates = buildCodexCandidates([anna]);
    expect(candidates.map((c) => c.name)).toEqual(['Anna', 'Ann']);
    expect(candidates[0].description).toBe(`${'A'.repeat(117)}…`);
    const editor = makeTestEditor(sceneOf(paragraph('Anna')));
    editor.commands.setCodexHighlights([anna]);
    expect(editor.view.dom.querySelector('.codex-mark')?.getAttribute('data-tooltip')).toBe(`Anna — ${'A'.repeat(117)}…`);
  });

  it('marks exactly the names on either side of line breaks', () => {
    const line = { type: 'paragraph', content: [{ type: 'hardBreak' }, { type: 'text', text: 'Ann' }, { type: 'hardBreak' }, { type: 'hardBreak' }, { type: 'text', text: 'met Anna' }] };
    const editor = makeTestEditor({ type: 'doc', content: [line] } as ReturnType<typeof sceneOf>);
    editor.commands.setCodexHighlights([anna]);
    expect([...editor.view.dom.querySelectorAll('.codex-mark')].map((el) => el.textContent)).toEqual(['Ann', 'Anna']);
  });

  it('stores nothing in the document', () => {
    const editor = makeTestEditor(sceneOf(paragraph('Anna')));
    const before = JSON.stringify(editor.getJSON());
    editor.commands.setCodexHighlights([anna]);
    expect(JSON.stringify(editor.getJSON())).toBe(before);
  });
});

describe('codex name highlighting while the text changes', () => {
  const entries = [anna, { id: 'cx-tobias', name: 'Tobias', aliases: ['Toby'] }];
  const shown = (editor: ReturnType<typeof makeTestEditor>) =>
    [...editor.view.dom.querySelectorAll('.codex-mark')].map((el) => `${el.getAttribute('data-codex')}:${el.textContent}`);
  // What a fresh editor of the same document shows: the full scan.
  const scanned = (editor: ReturnType<typeof makeTestEditor>) => {
    const fresh = makeTestEditor(editor.getJSON() as ReturnType<typeof sceneOf>);
    fresh.commands.setCodexHighlights(entries);
    return shown(fresh);
  };
  const start = () => {
    const editor = makeTestEditor(sceneOf(paragraph('Anna met Toby.'), paragraph('Later Tobias left'), paragraph('Nobody')));
    editor.commands.setCodexHighlights(entries);
    return editor;
  };
  const endOf = (editor: ReturnType<typeof makeTestEditor>, block: number) => {
    let end = 0;
    editor.state.doc.forEach((node, offset, index) => {
      if (index === block) end = offset + node.nodeSize - 1;
    });
    return end;
  };

  it.each<[string, (editor: ReturnType<typeof makeTestEditor>) => void, string[]]>([
    ['typing a name into an empty block', (e) => e.chain().setTextSelection(endOf(e, 2)).insertContent(' and Anna').run(), ['cx-anna:Anna', 'cx-tobias:Toby', 'cx-tobias:Tobias', 'cx-anna:Anna']],
    ['typing inside a name breaks it', (e) => e.chain().setTextSelection(3).insertContent('x').run(), ['cx-tobias:Toby', 'cx-tobias:Tobias']],
    ['typing right after a name breaks its boundary', (e) => e.chain().setTextSelection(5).insertContent('bel').run(), ['cx-tobias:Toby', 'cx-tobias:Tobias']],
    ['deleting the letters that broke a name', (e) => {
      e.chain().setTextSelection(5).insertContent('bel').run();
      e.chain().deleteRange({ from: 5, to: 8 }).run();
    }, ['cx-anna:Anna', 'cx-tobias:Toby', 'cx-tobias:Tobias']],
    ['splitting a block inside a name', (e) => e.chain().setTextSelection(3).splitBlock().run(), ['cx-tobias:Toby', 'cx-tobias:Tobias']],
    ['joining two blocks', (e) => e.chain().setTextSelection(endOf(e, 0) + 2).joinBackward().run(), ['cx-anna:Anna', 'cx-tobias:Toby', 'cx-tobias:Tobias']],
    ['pasting blocks that hold names', (e) => e.chain().setTextSelection(endOf(e, 2)).insertContent('<p>Ann!</p><p>Toby</p>').run(), null as unknown as string[]],
    ['replacing the whole text', (e) => e.commands.setContent('<p>Tobias and Anna</p>', { emitUpdate: true }), ['cx-tobias:Tobias', 'cx-anna:Anna']],
  ])('%s shows what a full scan of the new text shows', (_name, edit, expected) => {
    const editor = start();
    edit(editor);
    expect(shown(editor)).toEqual(scanned(editor));
    if (expected) expect(shown(editor)).toEqual(expected);
  });

  it('an unchanged block keeps its decorations through many keys', () => {
    const editor = start();
    for (const char of ' Anna and Toby') editor.chain().setTextSelection(endOf(editor, 2)).insertContent(char).run();
    expect(shown(editor)).toEqual(scanned(editor));
    expect(shown(editor).filter((s) => s === 'cx-anna:Anna')).toHaveLength(2);
  });
});
