// An accepted brainstorm on the data functions: where its cards go, what is
// skipped, and that taking it back removes exactly what it added, with the
// CRDT path on and off, as a reloaded board reads it.
import { forgetWindowState } from '@/platform/windowState';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { dbCreateCanvas } from '../../../data/functions';
import { startFreshWindow } from '../../../data/testing/freshWindow';
import type { PersistenceEngine } from '../../../data/persistence';
import { createCanvasWriter, type CanvasWriter } from '../board/canvasWriter';
import { toBoardEdge, toBoardNode, type BoardEdge, type BoardNode } from '../model/flow';
import { defaultCanvasTheme } from '../model/styles';
import { applySuggestion, changedBatchNodes, removeBatch } from './applySuggestion';
import { cardSize, firstPositions, INITIAL_SCOPE, requestFromScope, type Suggestion, type SuggestionContext } from './model';

const DESKTOP = { NODE_W: 280, NODE_H: 90, H_GAP: 140, V_GAP: 160 };

describe('what a request sends', () => {
  it.each([
    { name: 'nothing chosen: neither node types nor a focus area', scope: INITIAL_SCOPE, request: { groupBy: 'type' } },
    { name: 'a blank focus area is left out', scope: { nodeTypes: [], focusArea: '   ', groupBy: 'none' as const }, request: { groupBy: 'none' } },
    {
      name: 'chosen types in their fixed order, the focus trimmed',
      scope: { nodeTypes: ['scene' as const, 'idea' as const], focusArea: '  Act 2 ', groupBy: 'type' as const },
      request: { groupBy: 'type', nodeTypes: ['idea', 'scene'], focusArea: 'Act 2' },
    },
  ])('$name', ({ scope, request }) => {
    expect(requestFromScope(scope)).toStrictEqual(request);
  });
});

describe('first places of the new cards', () => {
  it.each([
    { longest: 0, size: { w: 240, h: 122 } },
    { longest: 300, size: { w: 280, h: 180 } },
    { longest: 1000, size: { w: 380, h: 180 } },
  ])('a longest description of $longest characters gives cards of $size.w x $size.h', ({ longest, size }) => {
    expect(cardSize([{ description: 'x'.repeat(longest) }, { description: 'short' }], DESKTOP)).toEqual(size);
  });

  it.each([
    {
      name: 'a grid of two columns centred on the origin',
      types: ['idea', 'idea', 'scene', 'question'],
      origin: { x: 0, y: 0 },
      grouping: 'none' as const,
      places: [[-310, -202], [70, -202], [-310, 80], [70, 80]],
    },
    {
      name: 'one row per type, ideas first, lifted by half their height',
      types: ['scene', 'idea', 'idea'],
      origin: { x: 100, y: 0 },
      grouping: 'type' as const,
      places: [[-20, 160], [-210, -282], [170, -282]],
    },
  ])('$name', ({ types, origin, grouping, places }) => {
    expect(firstPositions(types.map((type) => ({ type, description: '' })), origin, 'canvas', grouping, DESKTOP).map((p) => [p.x, p.y])).toEqual(places);
  });

  it('an expansion starts on a circle around the node, the first straight above it', () => {
    const [above, below] = firstPositions([{ type: 'idea' }, { type: 'idea' }], { x: 10, y: 20 }, 'node', 'type', DESKTOP);
    expect(above.x).toBeCloseTo(10);
    expect(above.y).toBeCloseTo(-300);
    expect(below.x).toBeCloseTo(10);
    expect(below.y).toBeCloseTo(340);
  });
});

const P = 'harbour';
let engine: PersistenceEngine;
beforeEach(() => {
  vi.spyOn(console, 'info').mockImplementation(() => {});
  vi.spyOn(console, 'debug').mockImplementation(() => {});
  engine = startFreshWindow();
});
afterEach(() => {
  engine.dispose();
  forgetWindowState('crdt store');
  vi.restoreAllMocks();
});

const idea = (label: string, description = '') => ({ label, description, type: 'idea' as const });

describe.each([false, true])('an accepted brainstorm (CRDT %s)', (crdt) => {
  let canvasId: string;
  let writer: CanvasWriter;
  let board: { nodes: BoardNode[]; edges: BoardEdge[] };

  /** The canvas as a board opened after a restart shows it. */
  const reloaded = async () => {
    forgetWindowState('crdt store');
    const { nodes, edges } = await createCanvasWriter(P, canvasId, crdt).load();
    return { nodes: nodes.map((n) => [n.id, n.data.label]).sort(), edges: edges.map((e) => `${e.source}>${e.target}:${e.label}`).sort() };
  };
  const apply = async (suggestion: Suggestion, context: Partial<SuggestionContext> = {}) => {
    const applied = await applySuggestion(
      suggestion,
      { origin: { x: 0, y: 0 }, existing: board.nodes.map((n) => ({ id: n.id, label: n.data.label })), mode: 'canvas', grouping: 'type', ...context },
      { projectId: P, canvasId, writer, edgeType: 'default', look: defaultCanvasTheme, scenes: [], boardNodeIds: new Set(board.nodes.map((n) => n.id)) },
    );
    board = { nodes: [...board.nodes, ...applied.nodes], edges: [...board.edges, ...applied.edges] };
    return applied;
  };

  beforeEach(async () => {
    canvasId = (await dbCreateCanvas(P, 'Plot')).id;
    writer = createCanvasWriter(P, canvasId, crdt);
    await writer.saveNode({ id: 'n-old', projectId: P, canvasId, type: 'scene', position: { x: 500, y: 500 }, data: { label: 'Wreck', description: '' } });
    // As the board does when it opens: the document is seeded before the first AI write.
    const opened = await writer.load();
    board = { nodes: opened.nodes.map(toBoardNode), edges: [] };
  });

  it('adds every node, skips edges out of range or to their own node and counts them', async () => {
    const applied = await apply({ nodes: ['a', 'b', 'c', 'd', 'e', 'f'].map((l) => idea(l)), edges: [{ from: 2, to: 9, label: 'x' }, { from: 3, to: 3, label: 'y' }] });
    expect(applied.skippedEdges).toBe(2);
    expect(applied.edges).toEqual([]);
    expect(applied.batch).toEqual({ nodeIds: applied.nodes.map((n) => n.id), edgeIds: [], rerouteIds: [], label: 'brainstorm' });
    expect(await reloaded()).toEqual({ nodes: [...board.nodes.map((n) => [n.id, n.data.label])].sort(), edges: [] });
  });

  it('centres a whole-canvas answer on the origin and keeps its line styles and links', async () => {
    const applied = await apply(
      {
        nodes: [idea('Storm'), idea('Lighthouse'), { ...idea('Mara'), type: 'character' }],
        edges: [{ from: 0, to: 1, label: 'hides', style: 'dotted', color: '#a0b1c2' }, { from: 1, to: 2, label: 'guides' }],
        links: [{ newNode: 0, existingNode: 0, label: 'causes' }, { newNode: 1, existingNode: 7, label: 'nowhere' }],
      },
      { origin: { x: 100, y: 50 } },
    );
    const mean = applied.nodes.reduce((sum, n) => ({ x: sum.x + n.position.x / 3, y: sum.y + n.position.y / 3 }), { x: 0, y: 0 });
    expect(mean.x).toBeCloseTo(100);
    expect(mean.y).toBeCloseTo(50);
    expect((await reloaded()).edges).toEqual(
      [`${applied.nodes[0].id}>${applied.nodes[1].id}:hides`, `${applied.nodes[1].id}>${applied.nodes[2].id}:guides`, `${applied.nodes[0].id}>n-old:causes`].sort(),
    );
    forgetWindowState('crdt store');
    const stored = (await createCanvasWriter(P, canvasId, crdt).load()).edges.find((e) => e.label === 'hides');
    expect(stored).toMatchObject({ style: 'dotted', color: '#a0b1c2' });
  });

  it('places an expansion around the expanded node, which stays where it is', async () => {
    const applied = await apply(
      { nodes: [idea('Salvage'), idea('Debt'), idea('Rumour')], edges: [{ from: 1, to: 2, label: 'spreads' }], links: [{ newNode: 0, existingNode: 0, label: 'follows' }] },
      { mode: 'node', grouping: 'none', origin: { x: 500, y: 500 }, expandedNodeId: 'n-old' },
    );
    // A circle of radius 320, each end a little off by its jitter.
    for (const node of applied.nodes) {
      const distance = Math.hypot(node.position.x - 500, node.position.y - 500);
      expect(distance).toBeGreaterThan(320 - 45);
      expect(distance).toBeLessThan(320 + 45);
    }
    expect(applied.nodes[0].position.y).toBeLessThan(500 - 250);
    forgetWindowState('crdt store');
    const { nodes } = await createCanvasWriter(P, canvasId, crdt).load();
    expect(nodes.find((n) => n.id === 'n-old')?.position).toEqual({ x: 500, y: 500 });
    expect(nodes.filter((n) => applied.batch.nodeIds.includes(n.id)).map((n) => n.position)).toEqual(applied.nodes.map((n) => n.position));
  });

  it('undo removes exactly what the last apply added; the writer\'s own cards and lines stay', async () => {
    const first = await apply({ nodes: [idea('Kept from before')], edges: [] });
    const applied = await apply({ nodes: [idea('a'), idea('b')], edges: [{ from: 0, to: 1, label: 'ties' }], links: [{ newNode: 1, existingNode: 0, label: 'to wreck' }] });
    await writer.saveNode({ id: 'n-mine', projectId: P, canvasId, type: 'idea', position: { x: 0, y: 900 }, data: { label: 'Mine', description: '' } });
    await writer.saveEdge({ id: 'e-mine', projectId: P, canvasId, source: 'n-old', target: 'n-mine', label: 'mine' });
    const removed = await removeBatch(applied.batch, writer, board);
    expect(removed.nodeIds).toEqual(applied.batch.nodeIds);
    expect(removed.edgeIds.sort()).toEqual([...applied.batch.edgeIds].sort());
    expect(await reloaded()).toEqual({
      nodes: [[first.nodes[0].id, 'Kept from before'], ['n-mine', 'Mine'], ['n-old', 'Wreck']].sort(),
      edges: ['n-old>n-mine:mine'],
    });
  });

  it('tells the cards the writer changed or joined since, and keeps them when asked to', async () => {
    const applied = await apply({ nodes: [idea('a'), idea('b'), idea('c'), idea('d')], edges: [{ from: 2, to: 3, label: 'ties' }] });
    const [a, b, c, d] = applied.batch.nodeIds;
    expect(changedBatchNodes(applied.batch, applied.snapshot, board.nodes, board.edges)).toEqual(new Set());
    // Moving a card is not a change of it.
    board.nodes = board.nodes.map((n) => (n.id === d ? { ...n, position: { x: 9, y: 9 } } : n.id === a ? { ...n, data: { ...n.data, label: 'a, rewritten' } } : n));
    const joined = toBoardEdge({ id: 'e-mine', projectId: P, canvasId, source: 'n-old', target: b, label: '' }, 'default');
    board.edges = [...board.edges.map((e) => (e.source === c ? { ...e, label: 'binds' } : e)), joined];
    const changed = changedBatchNodes(applied.batch, applied.snapshot, board.nodes, board.edges);
    expect([...changed].sort()).toEqual([a, b, c, d].sort());
    board.edges = board.edges.filter((e) => e.source !== c);
    expect([...changedBatchNodes(applied.batch, applied.snapshot, board.nodes, board.edges)].sort()).toEqual([a, b].sort());

    await writer.saveEdge({ id: 'e-mine', projectId: P, canvasId, source: 'n-old', target: b, label: '' });
    await removeBatch(applied.batch, writer, board, new Set([a, b]));
    expect((await reloaded()).nodes).toEqual([[a, 'a'], [b, 'b'], ['n-old', 'Wreck']].sort());
  });
});
