import { CodexEntrySaver, CODEX_DESCRIPTION_DELAY_MS, CODEX_RENAME_DELAY_MS } from './codexSaver';

function setup(fail = false) {
  const writes: string[] = [];
  const statuses: string[] = [];
  const renamed: string[] = [];
  const saver = new CodexEntrySaver(
    async (id, fields) => {
      if (fail) throw new Error('quota');
      writes.push(`${id}:${JSON.stringify(fields)}`);
    },
    (status, id) => statuses.push(`${status}:${id}`),
    (id, name) => renamed.push(`${id}:${name}`),
  );
  return { saver, writes, statuses, renamed };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('saving a codex entry edited in the editor', () => {
  it('writes the newest description 1500 ms after the first change not yet written, going dirty, saving, saved', async () => {
    const { saver, writes, statuses } = setup();
    saver.descriptionChanged('c1', 'Tall');
    await vi.advanceTimersByTimeAsync(1000);
    saver.descriptionChanged('c1', 'Tall\nand quiet');
    await vi.advanceTimersByTimeAsync(CODEX_DESCRIPTION_DELAY_MS - 1000 - 1);
    expect(writes).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(writes).toEqual(['c1:{"description":"Tall\\nand quiet"}']);
    expect(statuses).toEqual(['dirty:c1', 'dirty:c1', 'saving:c1', 'saved:c1']);
  });

  it.each([
    ['a name', '  Anna  ', ['c1:{"name":"Anna"}'], ['c1:Anna']],
    ['a blank name (never stored)', '   ', [], []],
  ])('renames 600 ms after the last keystroke: %s', async (_name, name, expectedWrites, expectedRenamed) => {
    const { saver, writes, renamed } = setup();
    saver.renamed('c1', 'An');
    saver.renamed('c1', name);
    await vi.advanceTimersByTimeAsync(CODEX_RENAME_DELAY_MS);
    expect(writes).toEqual(expectedWrites);
    expect(renamed).toEqual(expectedRenamed);
  });

  it('leaving the entry writes its pending edits at once, to that entry', async () => {
    const { saver, writes } = setup();
    saver.descriptionChanged('c1', 'First entry text');
    saver.renamed('c1', 'Anna');
    await expect(saver.flush()).resolves.toBe(true);
    expect(writes.sort()).toEqual(['c1:{"description":"First entry text"}', 'c1:{"name":"Anna"}']);
    expect(saver.hasPending()).toBe(false);
  });

  it('a change of another entry writes the first entry before it is forgotten', async () => {
    const { saver, writes } = setup();
    saver.descriptionChanged('c1', 'one');
    saver.descriptionChanged('c2', 'two');
    await vi.advanceTimersByTimeAsync(CODEX_DESCRIPTION_DELAY_MS);
    expect(writes).toEqual(['c1:{"description":"one"}', 'c2:{"description":"two"}']);
  });

  it('a failed write reports "error", never "saved"', async () => {
    const { saver, statuses } = setup(true);
    saver.descriptionChanged('c1', 'lost?');
    await expect(saver.flush()).resolves.toBe(false);
    expect(statuses).toEqual(['dirty:c1', 'saving:c1', 'error:c1']);
  });
});
