import { forgetWindowState } from '@/platform/windowState';
import { applyRemoteCrdtUpdates, getCrdtDoc } from '@/data/crdt';
import * as Y from 'yjs';
import * as db from '@/data/functions';
import { startFreshWindow } from '@/data/testing/freshWindow';
import type { PersistenceEngine } from '@/data/persistence';
import { addTimelineRow, deleteTimelineRow, loadTimeline, renameTimelineRow, storePlacement } from './timelineStore';

const name = (n: number) => `Timeline ${n}`;
let engine: PersistenceEngine;

function freshWindow(sync: '0' | '1') {
  engine?.dispose();
  forgetWindowState('kept crdt docs', 'crdt store');
  localStorage.setItem('qs_crdt_sync', sync);
  engine = startFreshWindow();
}

afterEach(() => {
  engine?.dispose();
  forgetWindowState('kept crdt docs', 'crdt store');
});

const layout = (t: { placements: { sceneId: string; rowId: string; offset: number; span: number }[] }) =>
  t.placements.map((p) => `${p.sceneId}:${p.rowId}@${p.offset}+${p.span}`).sort();

describe.each(['0', '1'] as const)('the timeline with qs_crdt_sync %s', (sync) => {
  beforeEach(() => {
    vi.spyOn(console, 'info').mockImplementation(() => {});
    vi.spyOn(console, 'debug').mockImplementation(() => {});
    localStorage.clear();
    freshWindow(sync);
  });

  it('deleting a row with scenes sends them back to unassigned, also after a restart', async () => {
    let shown = await loadTimeline('p');
    const keep = await addTimelineRow('p', shown.rows, name);
    shown = await loadTimeline('p');
    const doomed = await addTimelineRow('p', shown.rows, name);
    shown = await loadTimeline('p');
    await storePlacement('p', shown, { sceneId: 's1', rowId: doomed.id, offset: 0, span: 3 });
    shown = await loadTimeline('p');
    await storePlacement('p', shown, { sceneId: 's2', rowId: keep.id, offset: 2, span: 2 });
    shown = await loadTimeline('p');
    expect(layout(shown)).toEqual([`s1:${doomed.id}@0+3`, `s2:${keep.id}@2+2`]);

    await deleteTimelineRow('p', doomed.id);
    expect((await loadTimeline('p')).rows.map((r) => r.name)).toEqual(['Timeline 1']);
    expect(layout(await loadTimeline('p'))).toEqual([`s2:${keep.id}@2+2`]);
    // Another device merging the document must not find the card either.
    if (sync === '1') expect(getCrdtDoc('p', 'timeline', 'timeline').getMap('placements').has('s1')).toBe(false);

    engine.flushNow();
    freshWindow(sync);
    const reloaded = await loadTimeline('p');
    expect(reloaded.rows.map((r) => r.id)).toEqual([keep.id]);
    expect(layout(reloaded)).toEqual([`s2:${keep.id}@2+2`]);
  });

  it('a drop onto a taken place pushes the card there right, and the reload shows no overlap', async () => {
    const row = await addTimelineRow('p', [], name);
    let shown = await loadTimeline('p');
    await storePlacement('p', shown, { sceneId: 'a', rowId: row.id, offset: 0, span: 3 });
    shown = await loadTimeline('p');
    await storePlacement('p', shown, { sceneId: 'b', rowId: row.id, offset: 3, span: 3 });
    shown = await loadTimeline('p');
    await storePlacement('p', shown, { sceneId: 'c', rowId: row.id, offset: 3, span: 1 });
    const expected = [`a:${row.id}@0+3`, `b:${row.id}@4+3`, `c:${row.id}@3+1`];
    expect(layout(await loadTimeline('p'))).toEqual(expected);
    engine.flushNow();
    freshWindow(sync);
    expect(layout(await loadTimeline('p'))).toEqual(expected);
  });

  it('a renamed row keeps its new name after a restart', async () => {
    const row = await addTimelineRow('p', [], name);
    await renameTimelineRow('p', row, 'Backstory');
    engine.flushNow();
    freshWindow(sync);
    expect((await loadTimeline('p')).rows.map((r) => r.name)).toEqual(['Backstory']);
  });
});

describe('the timeline document', () => {
  beforeEach(() => {
    vi.spyOn(console, 'info').mockImplementation(() => {});
    vi.spyOn(console, 'debug').mockImplementation(() => {});
    localStorage.clear();
    freshWindow('1');
  });

  it('takes the stored records when it has never held anything, and keeps them', async () => {
    await db.dbUpsertTimelineRow('p', { id: 'r1', projectId: 'p', name: 'Old', color: '#5b8def', order: 0 });
    await db.dbSetTimelinePlacement('p', { sceneId: 's1', rowId: 'r1', offset: 4, span: 2 });
    expect(layout(await loadTimeline('p'))).toEqual(['s1:r1@4+2']);
    engine.flushNow();
    freshWindow('1');
    const doc = getCrdtDoc('p', 'timeline', 'timeline');
    expect((doc.getMap('rows').get('r1') as Y.Map<unknown>).get('name')).toBe('Old');
  });

  it('shows a row another device deleted together with its cards as gone, its scenes unassigned', async () => {
    const remote = new Y.Doc();
    const rows = remote.getMap<Y.Map<unknown>>('rows');
    const placements = remote.getMap<Y.Map<unknown>>('placements');
    remote.transact(() => {
      const row = new Y.Map<unknown>();
      row.set('name', 'Elsewhere');
      row.set('color', '#7bc67e');
      row.set('order', 0);
      rows.set('r-remote', row);
      const card = new Y.Map<unknown>();
      card.set('rowId', 'r-gone');
      card.set('offset', 1);
      card.set('span', 2);
      placements.set('s9', card);
    });
    applyRemoteCrdtUpdates('p', 'timeline', 'timeline', [Y.encodeStateAsUpdate(remote)], 1);
    const shown = await loadTimeline('p');
    expect(shown.rows.map((r) => r.name)).toEqual(['Elsewhere']);
    expect(shown.placements).toEqual([]);
  });
});
