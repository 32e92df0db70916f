import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as data from '../../../data/functions';
import { startFreshWindow } from '../../../data/testing/freshWindow';
import type { PersistenceEngine } from '../../../data/persistence';
import { brainstormIdeas, openCanvas, renameNode } from './canvasActions';

let engine: PersistenceEngine;
let projectId: string;

beforeEach(async () => {
  vi.spyOn(console, 'info').mockImplementation(() => {});
  vi.spyOn(console, 'debug').mockImplementation(() => {});
  localStorage.clear();
  engine = startFreshWindow();
  projectId = (await data.dbCreateProject({ id: 'p-canvas', title: 'Harbor', genre: '', emoji: '', cover: '', words: 0, chapters: 0, progress: 0, updatedAt: '2026-01-01T00:00:00Z' })).id;
});
afterEach(() => {
  engine.dispose();
  vi.restoreAllMocks();
});

describe('the phone canvas', () => {
  it('keeps every brainstormed idea, even when all are made in the same millisecond', async () => {
    vi.spyOn(Date, 'now').mockReturnValue(Date.parse('2026-03-01T10:00:00Z'));
    const canvasId = await openCanvas(projectId);
    const ideas = ['A lighthouse keeper hides a map.', 'The storm is no storm.', 'Two ships share one name.', 'The harbor remembers.'];
    const ask = vi.fn(async () => ({ items: ideas, error: null }));
    const added = await brainstormIdeas(projectId, canvasId, 'Harbor', { x: 0, y: 0 }, ask);
    expect(ask).toHaveBeenCalledWith('Story ideas for "Harbor"', 4);
    expect(new Set(added.map((n) => n.id)).size).toBe(4);
    const stored = (await data.dbGetCanvas(projectId, canvasId)).nodes;
    expect(stored.map((n) => n.data.label).sort()).toEqual([...ideas].sort());
  });

  it('passes a brainstorm failure on and adds nothing', async () => {
    const canvasId = await openCanvas(projectId);
    await expect(brainstormIdeas(projectId, canvasId, 'Harbor', { x: 0, y: 0 }, async () => ({ items: [], error: new Error('no credits') }))).rejects.toThrow('no credits');
    expect((await data.dbGetCanvas(projectId, canvasId)).nodes).toEqual([]);
  });

  it('makes "New canvas" for a project with none and remembers the one shown', async () => {
    const first = await openCanvas(projectId);
    expect((await data.dbGetCanvases(projectId)).map((c) => c.name)).toEqual(['New canvas']);
    const second = await data.dbCreateCanvas(projectId, 'Plot');
    localStorage.setItem(`quillstead:canvas:last:${projectId}`, second.id);
    expect(await openCanvas(projectId)).toBe(second.id);
    localStorage.setItem(`quillstead:canvas:last:${projectId}`, 'gone');
    expect(await openCanvas(projectId)).toBe(first);
  });

  it('renames a node without touching its other stored data', async () => {
    const canvasId = await openCanvas(projectId);
    const node = await data.dbUpsertCanvasNode(projectId, {
      id: 'n-1', projectId, canvasId, type: 'custom', position: { x: 5, y: 6 },
      data: { label: 'Old', description: 'Kept', color: '#123456', width: 220, codexId: 'c-1' },
    });
    await renameNode(projectId, node, 'New');
    const [stored] = (await data.dbGetCanvas(projectId, canvasId)).nodes;
    expect(stored).toEqual({ ...node, data: { ...node.data, label: 'New' } });
  });
});
