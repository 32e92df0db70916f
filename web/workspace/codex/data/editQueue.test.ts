import type { CodexEntryFields, LocalCodexEntry } from '../../../data/functions';
import { DELETE_UNDO_MS, EDIT_SAVE_DELAY_MS, EDIT_SAVE_MAX_WAIT_MS, EditQueue } from './editQueue';

const entry = (id: string, fields: Partial<LocalCodexEntry> = {}): LocalCodexEntry => ({
  id, projectId: 'p', type: 'character', name: id, emoji: '✨', description: '', tags: [], aliases: [], fields: {}, linkedScenes: [], ...fields,
});

function setup() {
  const shown = new Map<string, LocalCodexEntry>([['a', entry('a')], ['b', entry('b')]]);
  const log: string[] = [];
  const queue = new EditQueue({
    current: (id) => shown.get(id),
    store: async (e, fields) => log.push(`store ${e.id} ${JSON.stringify(fields)}`) > 0,
    remove: async (e) => log.push(`remove ${e.id}`) > 0,
    restore: async (e) => log.push(`restore ${e.id}`) > 0,
  });
  const type = (id: string, fields: CodexEntryFields) => {
    shown.set(id, { ...shown.get(id)!, ...fields });
    queue.changed(id, Object.keys(fields) as (keyof CodexEntryFields)[]);
  };
  return { queue, log, type, shown };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('text edits not yet stored', () => {
  it('are stored with their latest values when the field is left', async () => {
    const { queue, log, type } = setup();
    type('a', { name: 'An' });
    type('a', { name: 'Anna', description: 'Tall' });
    expect(log).toEqual([]);
    await queue.commit('a');
    expect(log).toEqual(['store a {"name":"Anna","description":"Tall"}']);
    await queue.commit('a');
    expect(log).toHaveLength(1);
  });

  it('are stored while the writer keeps typing: after a pause, and at the longest wait', async () => {
    const { log, type } = setup();
    type('a', { description: 'x' });
    await vi.advanceTimersByTimeAsync(EDIT_SAVE_DELAY_MS);
    expect(log).toEqual(['store a {"description":"x"}']);
    for (let ms = 0; ms < EDIT_SAVE_MAX_WAIT_MS; ms += 500) {
      type('a', { description: `x${ms}` });
      await vi.advanceTimersByTimeAsync(500);
    }
    expect(log.length).toBe(2);
  });

  it('a flush stores every entry’s edits and reports a failure', async () => {
    const { queue, log, type } = setup();
    type('a', { tags: ['t'] });
    type('b', { aliases: ['B'] });
    expect(await queue.flush()).toBe(true);
    expect(log).toEqual(['store a {"tags":["t"]}', 'store b {"aliases":["B"]}']);
    const failing = new EditQueue({ current: () => entry('a'), store: async () => false, remove: async () => true, restore: async () => true });
    failing.changed('a', ['name']);
    expect(await failing.flush()).toBe(false);
  });
});

describe('a deletion waiting for its undo', () => {
  it('runs after five seconds, storing pending edits of the entry first', async () => {
    const { queue, log, type, shown } = setup();
    type('a', { name: 'Anna' });
    queue.scheduleDelete(shown.get('a')!);
    await vi.advanceTimersByTimeAsync(DELETE_UNDO_MS - 1);
    expect(log).toEqual(['store a {"name":"Anna"}']);
    await vi.advanceTimersByTimeAsync(1);
    expect(log).toEqual(['store a {"name":"Anna"}', 'remove a']);
    expect(await queue.undoDelete('a')).toBeNull();
  });

  it('an undo in time cancels it; the record stays', async () => {
    const { queue, log, shown } = setup();
    queue.scheduleDelete(shown.get('a')!);
    expect((await queue.undoDelete('a'))?.id).toBe('a');
    await vi.advanceTimersByTimeAsync(DELETE_UNDO_MS * 2);
    expect(log).toEqual([]);
  });

  it('runs at once when the window goes, and an undo after that puts the record back', async () => {
    const { queue, log, shown } = setup();
    queue.scheduleDelete(shown.get('a')!);
    expect(await queue.flush()).toBe(true);
    expect(log).toEqual(['remove a']);
    expect((await queue.undoDelete('a'))?.id).toBe('a');
    expect(log).toEqual(['remove a', 'restore a']);
    await vi.advanceTimersByTimeAsync(DELETE_UNDO_MS);
    expect(log).toEqual(['remove a', 'restore a']);
  });

  it('runs when the page goes away', async () => {
    const { queue, log, shown } = setup();
    queue.scheduleDelete(shown.get('b')!);
    await queue.dispose();
    expect(log).toEqual(['remove b']);
  });
});
