import { forgetWindowState } from '@/platform/windowState';
import { beforeEach, describe, expect, it } from 'vitest';
import * as Y from 'yjs';
import { mergeCodexFromDoc } from '../../../account/crdtDocs';
import { mergeCanvasEdgesFromDoc, mergeCanvasNodesFromDoc } from '../../canvas/crdt/canvasDoc';
import { mergeTimelineFromDoc } from '../../planning/data/timelineDoc';
import { getCrdtDoc } from '../../../data/crdt';
import { dbCreateCanvas, dbCreateCodexEntry, dbCreateProject, dbGetCanvas, dbGetCodexEntries, dbGetTimeline, dbUpsertCanvasNode, dbUpsertTimelineRow } from '../../../data/functions';
import { startFreshWindow } from '../../../data/testing/freshWindow';
import { readWriterMemorySync, writeWriterMemory } from '../memory';
import { applyAiAction } from './apply';
import { extractCanvasNodes, extractCodexCard, extractMemoryUpdate, extractTextAction } from './extract';
import { lenientJson } from './lenientJson';
import { provideSmartLayout } from './layoutSlot';
import { parseAiActions } from './parse';
import type { AiAction } from './schemas';

describe('finding the JSON of a reply', () => {
  it.each([
    { name: 'a fenced block between sentences', reply: 'Here:\n```JSON\n{"a": 1}\n```\nDone.', value: { a: 1 } },
    { name: 'an object after prose in brackets', reply: 'As in [Chapter 2], see {"a": [1, "]"]} below.', value: { a: [1, ']'] } },
    { name: 'an array of two after prose', reply: 'Two things: [{"a":1},{"b":2}] ok', value: [{ a: 1 }, { b: 2 }] },
    { name: 'braces inside strings', reply: 'x {"a": "}{"} y', value: { a: '}{' } },
  ])('$name', ({ reply, value }) => {
    expect(lenientJson(reply)).toEqual(value);
  });
});

describe('parsing AI actions', () => {
  const card = { type: 'codex.suggest_card', name: 'Mara', entryType: 'Character', description: 'A smuggler.' };

  it('reads every action of a list, validated, and drops what the schema does not know', () => {
    const reply = `Prose first. ${JSON.stringify([card, { type: 'planning.suggest_beat', title: 'Storm', notes: 'It breaks.', extra: 1 }])}`;
    expect(parseAiActions(reply)).toEqual([
      { type: 'codex.suggest_card', name: 'Mara', entryType: 'character', description: 'A smuggler.' },
      { type: 'planning.suggest_beat', title: 'Storm', notes: 'It breaks.' },
    ]);
  });

  it('drops the one bad element of a list and keeps the rest', () => {
    expect(parseAiActions(JSON.stringify([{ type: 'memory.update', sections: {} }, card])).map((a) => a.type)).toEqual(['codex.suggest_card']);
  });

  it('finds the action after a bracketed number that parses as JSON', () => {
    expect(parseAiActions(`See note [2]. ${JSON.stringify(card)}`)).toHaveLength(1);
  });

  it.each([
    { reply: '  ', error: 'Empty AI action payload' },
    { reply: 'no json at all', error: 'Invalid AI action JSON' },
    { reply: '[]', error: 'Empty AI action array' },
    { reply: '{"type":"memory.update","sections":{}}', error: 'Invalid AI action: memory.update requires at least one section' },
    {
      reply: JSON.stringify({ type: 'canvas.add_nodes', nodes: [{ label: 'a', type: 'idea' }, { label: 'b', type: 'idea' }, { label: 'c', type: 'idea' }], edges: [{ from: 0, to: 3 }] }),
      error: 'Invalid edge index: 0→3 (nodes=3)',
    },
    {
      reply: JSON.stringify({ type: 'canvas.add_nodes', nodes: [{ label: 'a', type: 'idea' }], links: [{ newNode: 2, existingNode: 0 }] }),
      error: 'Invalid link.newNode index: 2 (nodes=1)',
    },
  ])('fails with "$error"', ({ reply, error }) => {
    expect(() => parseAiActions(reply)).toThrow(error);
  });

  it('keeps only colours that are colours, and maps entry types onto the codex types', () => {
    const [nodes] = parseAiActions(
      JSON.stringify({ type: 'canvas.add_nodes', nodes: [{ label: 'a', type: 'idea' }, { label: 'b', type: 'idea' }], edges: [{ from: 0, to: 1, color: 'red; background:url(x)' }, { from: 1, to: 0, color: '#A0B1C2' }] }),
    ) as [Extract<AiAction, { type: 'canvas.add_nodes' }>];
    expect(nodes.edges.map((e) => e.color)).toEqual([undefined, '#A0B1C2']);
    expect(['Place', 'OBJECT', 'faction', 'spaceship'].map((entryType) => extractCodexCard(JSON.stringify({ name: 'x', entryType }))?.entryType)).toEqual([
      'location',
      'item',
      'lore',
      'lore',
    ]);
  });
});

describe('extracting one suggestion', () => {
  it('reads a codex card whose type is missing', () => {
    expect(extractCodexCard('Try this: {"name": "Saltreach", "entryType": "location", "description": "A port."}')).toEqual({
      type: 'codex.suggest_card',
      name: 'Saltreach',
      entryType: 'location',
      description: 'A port.',
    });
  });

  it('gives a text action without content the prose around its JSON', () => {
    expect(extractTextAction('The rain came down hard.\n\n```json\n{"type":"text.write","mode":"continue","prompt":"rain"}\n```\nAnd   then it stopped.')).toEqual({
      type: 'text.write',
      mode: 'continue',
      prompt: 'rain',
      content: 'The rain came down hard. And then it stopped.',
    });
  });

  it('finds the memory update of a reply that also carries a text action', () => {
    const reply = `Noted. ${JSON.stringify([{ type: 'text.write', mode: 'scene', prompt: 'p', content: 'Prose.' }, { type: 'memory.update', sections: { 'Voice & tone': 'Terse.' }, reason: 'You said so.' }])}`;
    expect(extractMemoryUpdate(reply)).toEqual({ type: 'memory.update', sections: { 'Voice & tone': 'Terse.' }, reason: 'You said so.' });
  });

  it('answers null for a reply without its kind, and for a canvas with a bad index', () => {
    expect(extractMemoryUpdate('Just prose.')).toBeNull();
    expect(extractCanvasNodes('{"nodes":[{"label":"a","type":"idea"}],"edges":[{"from":0,"to":5}]}')).toBeNull();
    expect(extractCanvasNodes('{"nodes":[{"label":"a","type":"idea"}]}')).toMatchObject({ type: 'canvas.add_nodes', edges: [] });
  });
});

const project = (id: string) => ({ id, title: 'Book', genre: '', emoji: '', cover: '', words: 0, chapters: 0, progress: 0, updatedAt: '2026-01-01T00:00:00Z' });

describe.each([
  { mode: 'CRDT off', crdt: '0' },
  { mode: 'CRDT on', crdt: '1' },
])('applying accepted actions, $mode', ({ crdt }) => {
  beforeEach(async () => {
    localStorage.setItem('qs_crdt_sync', crdt);
    forgetWindowState('crdt store');
    startFreshWindow();
    provideSmartLayout(null);
    await dbCreateProject(project('p1'));
  });

  it('adds a codex card that the merged list shows beside the entries already there', async () => {
    const old = await dbCreateCodexEntry('p1', { type: 'character', name: 'Old', emoji: '✨', description: '', tags: [], aliases: [], linkedScenes: [] });
    await applyAiAction({ type: 'codex.suggest_card', name: 'Mara', entryType: 'character', description: 'A smuggler.' }, { projectId: 'p1' });
    const local = await dbGetCodexEntries('p1');
    const shown = crdt === '1' ? mergeCodexFromDoc('p1', local) : local;
    expect(shown.map((e) => [e.name, e.emoji]).sort()).toEqual([
      ['Mara', '📌'],
      ['Old', '✨'],
    ]);
    expect(shown.find((e) => e.name === 'Mara')).toMatchObject({ type: 'character', description: 'A smuggler.', tags: [], aliases: [], linkedScenes: [] });
    expect(old.id).toBeTruthy();
  });

  it('adds a planning beat as the next row with its colour, order and the notes the preview showed', async () => {
    for (let i = 0; i < 6; i += 1) await dbUpsertTimelineRow('p1', { id: `r${i}`, projectId: 'p1', name: `Row ${i}`, color: '#000', order: i });
    await applyAiAction({ type: 'planning.suggest_beat', title: 'Storm', notes: 'It breaks the fleet.' }, { projectId: 'p1' });
    const timeline = await dbGetTimeline('p1');
    const rows = crdt === '1' ? mergeTimelineFromDoc('p1', timeline.rows, timeline.placements).rows : timeline.rows;
    expect(rows).toHaveLength(7);
    expect(rows.find((r) => r.name === 'Storm')).toMatchObject({ color: '#d4a847', order: 6 });
    expect(rows.find((r) => r.name === 'Storm')!.id).toMatch(/^tl-/);
    expect(timeline.rows.find((r) => r.name === 'Storm')).toMatchObject({ notes: 'It breaks the fleet.' });
  });

  it('places new canvas nodes on the grid at the origin, with their edges and links, on the canvas given', async () => {
    const canvas = await dbCreateCanvas('p1', 'Plot');
    const existing = await dbUpsertCanvasNode('p1', { id: 'n-old', projectId: 'p1', canvasId: canvas.id, type: 'idea', position: { x: 0, y: 0 }, data: { label: 'Old', description: '' } });
    const nodes = ['a', 'b', 'c', 'd', 'e'].map((label) => ({ label, description: '', type: 'idea' as const }));
    const result = await applyAiAction(
      { type: 'canvas.add_nodes', nodes, edges: [{ from: 0, to: 1, label: 'x', style: 'dotted' }, { from: 1, to: 2, label: '' }], links: [{ newNode: 4, existingNode: 0, label: 'ties' }, { newNode: 0, existingNode: 9, label: 'gone' }] },
      { projectId: 'p1', canvasId: canvas.id, origin: { x: 100, y: 50 }, existingNodes: [existing] },
    );
    const board = await dbGetCanvas('p1', canvas.id);
    const shown = crdt === '1' ? mergeCanvasNodesFromDoc('p1', canvas.id, board.nodes, board.edges) : board.nodes;
    expect(shown.filter((n) => result.nodeIds.includes(n.id)).map((n) => n.position)).toEqual([
      { x: 100, y: 50 },
      { x: 380, y: 50 },
      { x: 660, y: 50 },
      { x: 940, y: 50 },
      { x: 100, y: 210 },
    ]);
    expect(shown.map((n) => n.id)).toContain('n-old');
    const shownEdges = crdt === '1' ? mergeCanvasEdgesFromDoc('p1', canvas.id, board.edges) : board.edges;
    expect(shownEdges.map((e) => [e.label, e.style ?? null, e.target === 'n-old'])).toEqual([
      ['x', 'dotted', false],
      ['', 'solid', false],
      ['ties', null, true],
    ]);
    expect(result).toMatchObject({ batchId: expect.stringMatching(/^aibatch-/), rerouteIds: [] });
  });

  it('refuses canvas nodes without a canvas to put them on, and writes nothing', async () => {
    await expect(applyAiAction({ type: 'canvas.add_nodes', nodes: [{ label: 'a', description: '', type: 'idea' }], edges: [] }, { projectId: 'p1' })).rejects.toThrow(
      'Canvas nodes need a canvas to go on.',
    );
    expect((await dbGetCanvas('p1')).nodes).toEqual([]);
  });

  it('re-centres laid-out nodes on the origin when the smart layout is there', async () => {
    const canvas = await dbCreateCanvas('p1', 'Plot');
    provideSmartLayout((input) => input.nodes.map((n, i) => ({ id: n.id, position: { x: i * 10, y: 0 } })));
    const result = await applyAiAction(
      { type: 'canvas.add_nodes', nodes: [{ label: 'a', description: '', type: 'idea' }, { label: 'b', description: '', type: 'idea' }, { label: 'c', description: '', type: 'idea' }], edges: [] },
      { projectId: 'p1', canvasId: canvas.id, origin: { x: 100, y: 50 } },
    );
    const board = await dbGetCanvas('p1', canvas.id);
    const shown = crdt === '1' ? mergeCanvasNodesFromDoc('p1', canvas.id, board.nodes, board.edges) : board.nodes;
    expect(result.nodeIds.map((id) => shown.find((n) => n.id === id)!.position)).toEqual([
      { x: 90, y: 50 },
      { x: 100, y: 50 },
      { x: 110, y: 50 },
    ]);
  });

  it("lays added nodes out with the canvas's own smart layout when no other is provided", async () => {
    forgetWindowState('smart layout slot');
    const canvas = await dbCreateCanvas('p1', 'Plot');
    const nodes = ['Storm', 'Wreck', 'Rescue', 'Debt', 'Trial'].map((label) => ({ label, description: '', type: 'idea' as const }));
    const result = await applyAiAction(
      { type: 'canvas.add_nodes', nodes, edges: [0, 1, 2, 3].map((from) => ({ from, to: from + 1, label: '' })) },
      { projectId: 'p1', canvasId: canvas.id, origin: { x: 0, y: 0 } },
    );
    const board = await dbGetCanvas('p1', canvas.id);
    const shown = crdt === '1' ? mergeCanvasNodesFromDoc('p1', canvas.id, board.nodes, board.edges) : board.nodes;
    const places = result.nodeIds.map((id) => shown.find((n) => n.id === id)!.position);
    const grid = nodes.map((_, i) => ({ x: (i % 4) * 280, y: Math.floor(i / 4) * 160 }));
    expect(places).not.toEqual(grid);
    expect(new Set(places.map((p) => `${Math.round(p.x)},${Math.round(p.y)}`)).size).toBe(nodes.length);
  });

  it('merges a memory update into the memory and stamps the time', async () => {
    await writeWriterMemory('p1', '# Writer Memory — Book\n\n## Voice & tone\nCold.\n');
    await applyAiAction({ type: 'memory.update', sections: { 'Voice & tone': 'Warm.' }, reason: '' }, { projectId: 'p1' });
    expect(readWriterMemorySync('p1')).toBe('# Writer Memory — Book\n\n## Voice & tone\nWarm.\n');
    expect(localStorage.getItem('qs_writer_memory_ts_p1')).toMatch(/^\d{4}-\d\d-\d\dT/);
  });
});

describe('CRDT documents are seeded before the first AI write', () => {
  it('a codex document that never held anything gets the local entries with the new card', async () => {
    localStorage.setItem('qs_crdt_sync', '1');
    forgetWindowState('crdt store');
    startFreshWindow();
    await dbCreateProject(project('p2'));
    await dbCreateCodexEntry('p2', { type: 'location', name: 'Port', emoji: '⚓', description: '', tags: [], aliases: [], linkedScenes: [] });
    await applyAiAction({ type: 'codex.suggest_card', name: 'Mara', entryType: 'character', description: '' }, { projectId: 'p2' });
    const entries = getCrdtDoc('p2', 'codex', 'codex').getMap('entries');
    expect([...entries.values()].map((e) => (e as Y.Map<unknown>).get('name')).sort()).toEqual(['Mara', 'Port']);
    expect(Object.keys(localStorage).some((k) => k === 'quillstead:crdt:p2:codex:codex' || k.startsWith('quillstead:crdt:p2:codex:codex#updates'))).toBe(true);
  });
});
