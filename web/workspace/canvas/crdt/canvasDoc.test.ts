import { forgetWindowState } from '@/platform/windowState';
import * as Y from 'yjs';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { applyRemoteCrdtUpdates, getCrdtDoc } from '../../../data/crdt';
import type { LocalCanvasEdge, LocalCanvasNode } from '../../../data/functions';
import {
  deleteCanvasDocEdge,
  deleteCanvasDocNode,
  dropCanvasDoc,
  mergeCanvasEdgesFromDoc,
  mergeCanvasNodesFromDoc,
  moveCanvasDocNodes,
  observeCanvasDoc,
  setCanvasDocEdge,
  setCanvasDocNode,
  setCanvasDocNodes,
} from './canvasDoc';

const P = 'proj';
const A = 'canvas-a';
const B = 'canvas-b';

const node = (id: string, x = 0, canvasId = A): LocalCanvasNode => ({
  id,
  projectId: P,
  canvasId,
  type: 'idea',
  position: { x, y: 0 },
  data: { label: id.toUpperCase(), description: `about ${id}` },
});
const edge = (id: string, source: string, target: string, canvasId = A): LocalCanvasEdge => ({ id, projectId: P, canvasId, source, target, label: '' });

/** What a restart finds: nothing in memory, only what storage holds. */
function restart(): void {
  forgetWindowState('crdt store');
}

const ids = (list: { id: string }[]) => list.map((item) => item.id);

afterEach(() => restart());

describe('canvas document', () => {
  it('is seeded from the records once and survives a restart', () => {
    const records = [node('n1', 10), node('n2', 20)];
    expect(ids(mergeCanvasNodesFromDoc(P, A, records, [edge('e1', 'n1', 'n2')]))).toEqual(['n1', 'n2']);
    restart();
    // The records changed meanwhile (another copy of the domain): the document decides.
    const merged = mergeCanvasNodesFromDoc(P, A, [node('n1', 99)], []);
    expect(merged.map((n) => [n.id, n.position.x, n.data.label])).toEqual([
      ['n1', 10, 'N1'],
      ['n2', 20, 'N2'],
    ]);
    expect(ids(mergeCanvasEdgesFromDoc(P, A, []))).toEqual(['e1']);
  });

  it('keeps a deleted node deleted, with its edges, though the records still hold it', () => {
    const records = [node('n1'), node('n2'), node('n3')];
    const edges = [edge('e1', 'n1', 'n2'), edge('e2', 'n2', 'n3')];
    mergeCanvasNodesFromDoc(P, A, records, edges);
    deleteCanvasDocNode(P, A, 'n2');
    restart();
    expect(ids(mergeCanvasNodesFromDoc(P, A, records, edges))).toEqual(['n1', 'n3']);
    expect(mergeCanvasEdgesFromDoc(P, A, edges)).toEqual([]);
  });

  it('brings no node back once every node was deleted', () => {
    mergeCanvasNodesFromDoc(P, A, [node('n1')], []);
    deleteCanvasDocNode(P, A, 'n1');
    restart();
    expect(mergeCanvasNodesFromDoc(P, A, [node('n1')], [])).toEqual([]);
  });

  it('leaves the records as they are while a document was never seeded and is not stored', () => {
    const records = [node('n1')];
    // An empty canvas seeds an empty document: it is seeded, not "never seeded".
    expect(mergeCanvasNodesFromDoc(P, A, [], [])).toEqual([]);
    expect(mergeCanvasEdgesFromDoc(P, B, [edge('e', 'n1', 'n1', B)])).toHaveLength(1);
    expect(mergeCanvasNodesFromDoc(P, B, records, [])).toEqual(records);
  });

  it('writes node fields without an open board, and they are stored', () => {
    mergeCanvasNodesFromDoc(P, A, [node('n1')], []);
    restart();
    setCanvasDocNode(P, A, 'n1', { position: { x: 5, y: 6 } });
    setCanvasDocNode(P, A, 'n9', { type: 'question', position: { x: 1, y: 2 }, data: { label: 'Why?', description: '' } });
    setCanvasDocNodes(P, A, [{ id: 'n1', data: { label: 'Renamed', description: '' } }]);
    restart();
    const merged = mergeCanvasNodesFromDoc(P, A, [node('n1')], []);
    expect(merged.map((n) => [n.id, n.type, n.position, n.data.label])).toEqual([
      ['n1', 'idea', { x: 5, y: 6 }, 'Renamed'],
      ['n9', 'question', { x: 1, y: 2 }, 'Why?'],
    ]);
    // A node the records never had gets the blank node's fields under the document's.
    expect(merged[1]).toMatchObject({ projectId: P, canvasId: A });
  });

  it('carries edges: a new one, a change of style and a deletion', () => {
    mergeCanvasNodesFromDoc(P, A, [node('n1'), node('n2')], []);
    setCanvasDocEdge(P, A, { ...edge('e1', 'n1', 'n2'), style: 'dotted', color: 'var(--qs-sage)', arrow: false, label: 'why' });
    setCanvasDocEdge(P, A, edge('e2', 'n2', 'n1'));
    deleteCanvasDocEdge(P, A, 'e2');
    restart();
    expect(mergeCanvasEdgesFromDoc(P, A, [])).toEqual([
      { id: 'e1', projectId: P, canvasId: A, source: 'n1', target: 'n2', label: 'why', style: 'dotted', color: 'var(--qs-sage)', arrow: false },
    ]);
  });

  it('moves nodes to another canvas: gone from the first document, in the second (seeded or not)', () => {
    const onA = [node('n1'), node('n2'), node('n3')];
    mergeCanvasNodesFromDoc(P, A, onA, [edge('e12', 'n1', 'n2'), edge('e23', 'n2', 'n3')]);
    // The second canvas was never opened: its document is seeded from its records after the move.
    const moved = [node('n1', 0, B), node('n2', 0, B)];
    moveCanvasDocNodes(P, A, B, moved, [edge('e12', 'n1', 'n2', B)], { nodes: moved, edges: [edge('e12', 'n1', 'n2', B)] });
    restart();
    expect(ids(mergeCanvasNodesFromDoc(P, A, onA, []))).toEqual(['n3']);
    expect(mergeCanvasEdgesFromDoc(P, A, [])).toEqual([]);
    expect(ids(mergeCanvasNodesFromDoc(P, B, [], []))).toEqual(['n1', 'n2']);
    expect(ids(mergeCanvasEdgesFromDoc(P, B, []))).toEqual(['e12']);

    // Now the second is seeded: the next move writes into it.
    moveCanvasDocNodes(P, A, B, [node('n3', 0, B)], [], { nodes: [], edges: [] });
    restart();
    expect(ids(mergeCanvasNodesFromDoc(P, B, [], []))).toEqual(['n1', 'n2', 'n3']);
    expect(mergeCanvasNodesFromDoc(P, A, onA, [])).toEqual([]);
  });

  it('reads unreadable fields from a peer as defaults', () => {
    mergeCanvasNodesFromDoc(P, A, [node('n1')], []);
    const peer = new Y.Doc();
    Y.applyUpdate(peer, Y.encodeStateAsUpdate(getCrdtDoc(P, 'canvas', A)));
    const bad = new Y.Map<unknown>();
    peer.getMap('nodes').set('n2', bad);
    bad.set('position', '{"x":"far"');
    bad.set('data', '[1,2]');
    bad.set('type', 42);
    applyRemoteCrdtUpdates(P, 'canvas', A, [Y.encodeStateAsUpdate(peer)], 1);
    const merged = mergeCanvasNodesFromDoc(P, A, [node('n1')], []);
    expect(merged[1]).toMatchObject({ id: 'n2', type: 'idea', position: { x: 0, y: 0 }, data: { label: '', description: '' } });
  });

  it('calls the board back for updates from elsewhere only', () => {
    mergeCanvasNodesFromDoc(P, A, [node('n1')], []);
    const onRemote = vi.fn();
    const stop = observeCanvasDoc(P, null, A, onRemote);
    setCanvasDocNode(P, A, 'n1', { position: { x: 3, y: 3 } });
    expect(onRemote).not.toHaveBeenCalled();
    const peer = new Y.Doc();
    Y.applyUpdate(peer, Y.encodeStateAsUpdate(getCrdtDoc(P, 'canvas', A)));
    (peer.getMap('nodes').get('n1') as Y.Map<unknown>).set('position', '{"x":8,"y":8}');
    applyRemoteCrdtUpdates(P, 'canvas', A, [Y.encodeStateAsUpdate(peer)], 2);
    expect(onRemote).toHaveBeenCalledTimes(1);
    stop();
    // The board's own write while it observed is stored too.
    restart();
    expect(mergeCanvasNodesFromDoc(P, A, [], [])[0].position).toEqual({ x: 8, y: 8 });
  });

  it('is removed with its canvas', () => {
    mergeCanvasNodesFromDoc(P, A, [node('n1')], []);
    dropCanvasDoc(P, A);
    restart();
    expect(Object.keys(localStorage).filter((key) => key.includes(A))).toEqual([]);
  });
});
