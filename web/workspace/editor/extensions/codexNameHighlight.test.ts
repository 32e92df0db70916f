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

  it('stores nothing in the document', () => {
    const editor = makeTestEditor(sceneOf(paragraph('Anna')));
    const before = JSON.stringify(editor.getJSON());
    editor.commands.setCodexHighlights([anna]);
    expect(JSON.stringify(editor.getJSON())).toBe(before);
  });
});
