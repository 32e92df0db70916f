// The board's writes reach the records and, with CRDT sync on, the canvas
// document, so a reload shows the same canvas either way.
import { forgetWindowState } from '@/platform/windowState';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { dbCreateCanvas, dbGetCanvas, type LocalCanvasNode } from '../../../data/functions';
import { startFreshWindow } from '../../../data/testing/freshWindow';
import type { PersistenceEngine } from '../../../data/persistence';
import { createCanvasWriter } from './canvasWriter';

const P = 'orchard';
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

const node = (id: string, canvasId: string, x = 0): LocalCanvasNode => ({ id, projectId: P, canvasId, type: 'idea', position: { x, y: 0 }, data: { label: id, description: '' } });
const summary = async (load: () => Promise<{ nodes: LocalCanvasNode[]; edges: { id: string; source: string; target: string }[] }>) => {
  const { nodes, edges } = await load();
  return { nodes: nodes.map((n) => [n.id, n.position.x]).sort(), edges: edges.map((e) => `${e.id}:${e.source}>${e.target}`).sort() };
};

describe.each([false, true])('canvas writer (CRDT %s)', (crdt) => {
  it('saves, lays out and deletes so that records and a reloaded board agree', async () => {
    const canvas = await dbCreateCanvas(P, 'Plot');
    const writer = createCanvasWriter(P, canvas.id, crdt);
    for (const id of ['a', 'b', 'c', 't']) await writer.saveNode(node(id, canvas.id));
    for (const id of ['a', 'b', 'c']) await writer.saveEdge({ id: `${id}t`, projectId: P, canvasId: canvas.id, source: id, target: 't', label: '' });
    await writer.applyLayout({
      positions: [{ id: 'a', position: { x: 10, y: 0 } }, { id: 't', position: { x: 40, y: 0 } }],
      newNodes: [{ ...node('reroute-t', canvas.id, 25), type: 'reroute' }],
      removedEdgeIds: ['at', 'bt', 'ct'],
      newEdges: [
        ...['a', 'b', 'c'].map((id) => ({ id: `${id}t-a`, projectId: P, canvasId: canvas.id, source: id, target: 'reroute-t', label: '' })),
        { id: 'reroute-t-out', projectId: P, canvasId: canvas.id, source: 'reroute-t', target: 't', label: '' },
      ],
    });
    await writer.deleteNode('b');
    const expected = {
      nodes: [['a', 10], ['c', 0], ['reroute-t', 25], ['t', 40]],
      edges: ['at-a:a>reroute-t', 'ct-a:c>reroute-t', 'reroute-t-out:reroute-t>t'],
    };
    expect(await summary(() => dbGetCanvas(P, canvas.id))).toEqual(expected);
    forgetWindowState('crdt store');
    expect(await summary(() => createCanvasWriter(P, canvas.id, crdt).load())).toEqual(expected);
  });

  it('moves a node with the edges between moved nodes only', async () => {
    const from = await dbCreateCanvas(P, 'From');
    const to = await dbCreateCanvas(P, 'To');
    const writer = createCanvasWriter(P, from.id, crdt);
    for (const id of ['a', 'b']) await writer.saveNode(node(id, from.id));
    await writer.saveEdge({ id: 'ab', projectId: P, canvasId: from.id, source: 'a', target: 'b', label: '' });
    await writer.moveNodes(['a'], to.id);
    forgetWindowState('crdt store');
    expect(await summary(() => createCanvasWriter(P, from.id, crdt).load())).toEqual({ nodes: [['b', 0]], edges: [] });
    expect(await summary(() => createCanvasWriter(P, to.id, crdt).load())).toEqual({ nodes: [['a', 0]], edges: [] });
  });
});
