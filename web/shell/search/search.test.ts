import { highlightParts } from './highlight';
import { matchRecords, normaliseQuery } from './matchRecords';
import type { LocalCanvasNode, LocalChapter, LocalCodexEntry, LocalScene } from '../../data/functions/types';

const marked = (text: string, query: string) =>
  highlightParts(text, query)
    .map((p) => (p.match ? `[${p.text}]` : p.text))
    .join('');

describe('highlightParts', () => {
  it.each([
    ['Tom & Jerry', 'amp', 'Tom & Jerry'],
    ['Tom & Jerry', '&', 'Tom [&] Jerry'],
    ['a <b> tag', '<b>', 'a [<b>] tag'],
    ['say "quot"', 'quot', 'say "[quot]"'],
    ['Mara and mara', 'MARA', '[Mara] and [mara]'],
    ['cost (3.5)', '(3.5)', 'cost [(3.5)]'],
    ['a.b', '.', 'a[.]b'],
    ['nothing', 'zzz', 'nothing'],
  ])('%j with %j shows %j', (text, query, expected) => {
    expect(marked(text, query)).toBe(expected);
  });

  it('keeps the text whole without a query', () => {
    expect(highlightParts('x', '')).toEqual([{ text: 'x', match: false }]);
  });
});

describe('matchRecords', () => {
  const chapters = [{ id: 'c1', title: 'Chapter One' }] as LocalChapter[];
  const scenes = Array.from({ length: 10 }, (_, i) => ({ id: `s${i}`, chapterId: 'c1', title: `Storm ${i}`, synopsis: '', tags: [] })) as unknown as LocalScene[];
  scenes.push({ id: 'tagged', chapterId: 'c1', title: 'Quiet', synopsis: 'A calm day', tags: ['harbour'] } as unknown as LocalScene);
  const codex = [
    { id: 'k1', name: 'Mara', description: '', tags: [], aliases: ['The Lantern'], emoji: '🕯', type: 'character' },
  ] as unknown as LocalCodexEntry[];
  const canvasNodes = [
    { id: 'n1', canvasId: 'cv1', data: { label: 'Harbour idea', description: '' } },
    { id: 'n2', data: { label: 'Other', description: '', customFields: [{ label: 'Mood', value: 'lantern-lit' }] } },
  ] as unknown as LocalCanvasNode[];
  const sources = { chapters, scenes, codex, canvasNodes };

  it('finds scenes by title, synopsis or tag with their chapter, at most eight', () => {
    expect(matchRecords(sources, 'storm').scenes).toHaveLength(8);
    expect(matchRecords(sources, normaliseQuery('  HARBOUR ')).scenes).toEqual([
      { kind: 'scene', sceneId: 'tagged', title: 'Quiet', chapterTitle: 'Chapter One' },
    ]);
    expect(matchRecords(sources, 'calm').scenes.map((s) => s.sceneId)).toEqual(['tagged']);
  });

  it('finds codex entries by alias and canvas nodes by label or custom field value', () => {
    const found = matchRecords(sources, 'lantern');
    expect(found.codex.map((e) => e.entryId)).toEqual(['k1']);
    expect(found.canvas.map((n) => n.nodeId)).toEqual(['n2']);
    expect(matchRecords(sources, 'harbour').canvas).toEqual([{ kind: 'canvas', nodeId: 'n1', canvasId: 'cv1', label: 'Harbour idea' }]);
  });

  it('finds nothing for an empty query', () => {
    expect(matchRecords(sources, '')).toEqual({ scenes: [], codex: [], canvas: [] });
  });
});
