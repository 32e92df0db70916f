import { describe, expect, it } from 'vitest';
import type { LocalCanvasEdge, LocalCanvasNode } from '../../../data/functions';
import { canvasExportName, canvasJson, canvasXml } from './exports';
import { edgeRecord, isRepeatedJoin, nodeRecord, toBoardEdge, toBoardNode } from './flow';
import { newNodeData, sceneOption } from './newNode';
import { isSafeColour, isSafeImageUrl, sanitizeNodeData } from './sanitize';
import { defaultCanvasTheme } from './styles';
import { thumbnailDrawing } from './thumbnail';

const node = (id: string, x: number, y: number, data: Record<string, unknown> = {}): LocalCanvasNode => ({
  id,
  projectId: 'p',
  canvasId: 'c',
  type: 'idea',
  position: { x, y },
  data: { label: id, description: '', ...data },
});
const edge = (id: string, source: string, target: string, extra: Partial<LocalCanvasEdge> = {}): LocalCanvasEdge => ({ id, projectId: 'p', canvasId: 'c', source, target, label: '', ...extra });

describe('checking fields from storage, peers and imports', () => {
  it.each([
    ['#7c6fcd', true],
    ['#abc', true],
    ['#7c6fcd80', true],
    ['var(--qs-sage)', true],
    ['red', false],
    ['#12345', false],
    ['var(--qs-sage);background:url(x)', false],
    ['var(--other)', false],
    ['url(https://x.example/a.png)', false],
    [42, false],
  ])('colour %j is safe: %s', (value, safe) => {
    expect(isSafeColour(value)).toBe(safe);
  });

  it.each([
    ['data:image/png;base64,iVBORw0KGgo=', true],
    ['data:image/jpeg;base64,/9j/4AAQ', true],
    ['data:image/svg+xml;base64,PHN2Zy8+', false],
    ['data:text/html;base64,PGI+', false],
    ['javascript:alert(1)', false],
    ['https://x.example/a.png', false],
    ['data:image/png;base64,iVBOR" onerror="x', false],
  ])('picture %j is drawn: %s', (value, safe) => {
    expect(isSafeImageUrl(value)).toBe(safe);
  });

  it('keeps the fields the board stores, each checked, and drops the rest', () => {
    const data = sanitizeNodeData({
      label: 'A',
      description: 7,
      color: 'red',
      borderColor: '#4a7c6f',
      shape: 'star',
      borderStyle: 'dashed',
      width: -5,
      height: 120,
      customFields: [{ key: 'Mood', value: 'grim' }, { value: 'no key' }, 'junk'],
      imageUrl: 'javascript:x',
      onClick: 'alert(1)',
    });
    expect(data).toEqual({ label: 'A', description: '', borderColor: '#4a7c6f', borderStyle: 'dashed', height: 120, customFields: [{ key: 'Mood', value: 'grim' }] });
  });
});

describe('records on the board and back', () => {
  it('gives a stored node its size and keeps a picture behind the cards', () => {
    const board = toBoardNode({ ...node('img', 1, 2, { width: 240, height: 180, imageUrl: 'data:image/png;base64,AAAA' }), type: 'image' });
    expect(board).toMatchObject({ width: 240, height: 180, zIndex: -1, type: 'image' });
    expect(toBoardNode({ ...node('n', 0, 0), type: 'spaceship' }).type).toBe('idea');
  });

  it.each([
    ['solid', undefined, undefined],
    ['dashed', '6 4', 'dashed'],
    ['dotted', '1 4', 'dotted'],
  ] as const)('a %s edge is drawn with dash %j and stored as %j', (style, dash, storedStyle) => {
    const board = toBoardEdge(edge('e', 'a', 'b', { style: storedStyle, color: 'var(--qs-rust)', arrow: false, label: 'why' }), 'step', defaultCanvasTheme);
    expect(board.style).toEqual({ stroke: 'var(--qs-rust)', strokeWidth: 2, ...(dash ? { strokeDasharray: dash } : {}) });
    expect(board.markerEnd).toBeUndefined();
    expect('markerEnd' in board).toBe(true);
    expect(board.type).toBe('step');
    expect(edgeRecord(board, 'p', 'c')).toEqual({ id: 'e', projectId: 'p', canvasId: 'c', source: 'a', target: 'b', label: 'why', style, color: 'var(--qs-rust)', arrow: false });
  });

  it('draws an edge without a colour in the look\'s colour, with an arrow, and stores no colour', () => {
    const board = toBoardEdge(edge('e', 'a', 'b'), 'default', defaultCanvasTheme);
    expect(board.style).toEqual({ stroke: 'var(--qs-gold)', strokeWidth: 2 });
    expect(board.markerEnd).toEqual({ type: 'arrowclosed', color: 'var(--qs-gold)' });
    expect(edgeRecord(board, 'p', 'c')).toEqual({ id: 'e', projectId: 'p', canvasId: 'c', source: 'a', target: 'b', label: '', style: 'solid', arrow: true });
  });

  it('stores a node with only its checked data fields', () => {
    expect(nodeRecord({ id: 'n', type: 'custom', position: { x: 3, y: 4 }, data: { label: 'L', description: 'D', color: '#7c6fcd', characters: ['x'] } as never }, 'p', 'c')).toEqual({
      id: 'n',
      projectId: 'p',
      canvasId: 'c',
      type: 'custom',
      position: { x: 3, y: 4 },
      data: { label: 'L', description: 'D', color: '#7c6fcd' },
    });
  });

  it('refuses a second join of the same two handles only', () => {
    const edges = [{ source: 'a', target: 'b', sourceHandle: 'right', targetHandle: 'left' }];
    expect(isRepeatedJoin(edges, { source: 'a', target: 'b', sourceHandle: 'right', targetHandle: 'left' })).toBe(true);
    expect(isRepeatedJoin(edges, { source: 'a', target: 'b', sourceHandle: 'bottom', targetHandle: 'left' })).toBe(false);
    expect(isRepeatedJoin(edges, { source: 'b', target: 'a', sourceHandle: 'right', targetHandle: 'left' })).toBe(false);
  });
});

describe('new nodes', () => {
  const t = (key: string) => `«${key}»`;
  const characters = [
    { id: 'c1', name: 'Mara', description: 'Pilot' },
    { id: 'c2', name: 'Ivo', description: 'Keeper' },
  ];
  const scenes = [sceneOption({ id: 's1', title: 'Arrival', pov: 'Mara' }), sceneOption({ id: 's2', title: 'Storm', pov: '' })];

  it.each([
    ['idea', {}, { label: '«canvas.defaultIdeaLabel»', description: '«canvas.defaultIdeaDesc»' }],
    ['custom', { label: 'Ship', color: '#4a7c6f' }, { label: 'Ship', description: '', color: '#4a7c6f' }],
    ['character', {}, { label: 'Mara', description: 'Pilot', codexId: 'c1' }],
    ['character', { codexId: 'c2' }, { label: 'Ivo', description: 'Keeper', codexId: 'c2' }],
    ['scene', { sceneId: 's2' }, { label: 'Storm', description: 'Scene', sceneId: 's2' }],
    ['scene', {}, { label: 'Arrival', description: 'POV: Mara', sceneId: 's1' }],
    ['reroute', {}, { label: '', description: '' }],
  ])('a %s node with %j starts as %j', (type, options, expected) => {
    expect(newNodeData(type, options, { characters, scenes, t })).toEqual(expected);
  });

  it('takes the defaults when the project has no characters', () => {
    expect(newNodeData('character', {}, { characters: [], scenes: [], t })).toEqual({ label: '«canvas.defaultCharLabel»', description: '«canvas.defaultCharDesc»' });
  });
});

describe('exports', () => {
  it('writes well-formed XML with every special character escaped', () => {
    const xml = canvasXml([node('n&1', 1.5, -2, { label: 'Salt & <Sea>', description: `"it's"` })], [edge('e1', 'n&1', 'n2', { label: 'a>b' }), edge('e2', 'n2', 'n&1')]);
    expect(xml.split('\n')).toEqual([
      '<?xml version="1.0" encoding="UTF-8"?>',
      '<canvas>',
      '  <node id="n&amp;1" type="idea" x="1.5" y="-2"><label>Salt &amp; &lt;Sea&gt;</label><description>&quot;it&apos;s&quot;</description></node>',
      '  <edge id="e1" source="n&amp;1" target="n2"><label>a&gt;b</label></edge>',
      '  <edge id="e2" source="n2" target="n&amp;1"></edge>',
      '</canvas>',
    ]);
  });

  it('writes the records as JSON, without project and canvas ids', () => {
    expect(JSON.parse(canvasJson([node('n', 0, 0)], [edge('e', 'n', 'n')]))).toEqual({
      nodes: [{ id: 'n', type: 'idea', position: { x: 0, y: 0 }, data: { label: 'n', description: '' } }],
      edges: [{ id: 'e', source: 'n', target: 'n', label: '' }],
    });
  });

  it.each([
    ['Harbour', 'Harbour_canvas_2026-03-04'],
    ['A/B: "C" <d>?', 'A-B- -C- -d-_canvas_2026-03-04'],
    ['  ', 'quillstead_canvas_2026-03-04'],
    [null, 'quillstead_canvas_2026-03-04'],
  ])('names the file of %j %j', (title, name) => {
    expect(canvasExportName(title, new Date('2026-03-04T23:30:00Z'))).toBe(name);
  });
});

describe('thumbnail', () => {
  it('spreads the nodes over the card and joins known ends', () => {
    const drawing = thumbnailDrawing([node('a', -100, 50), node('b', 100, 150), node('c', 0, 100)], [edge('ab', 'a', 'b'), edge('ax', 'a', 'gone')]);
    expect(drawing.dots).toEqual([
      { id: 'a', x: 14, y: 14 },
      { id: 'b', x: 250, y: 142 },
      { id: 'c', x: 132, y: 78 },
    ]);
    expect(drawing.lines).toEqual([{ id: 'ab', x1: 14, y1: 14, x2: 250, y2: 142 }]);
  });

  it('puts a single node at the inset and draws nothing for an empty canvas', () => {
    expect(thumbnailDrawing([node('a', 5, 5)], []).dots).toEqual([{ id: 'a', x: 14, y: 14 }]);
    expect(thumbnailDrawing([], [])).toEqual({ dots: [], lines: [] });
  });
});
