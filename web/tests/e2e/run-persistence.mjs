// Browser tests of the persistence engine against a production build, in
// Debian's chromium. Run: node tests/e2e/run-persistence.mjs
import assert from 'node:assert/strict';
import { buildHarness, runSuite } from './harness-server.mjs';
import { storedDomainData } from './storedDomains.mjs';

// Records every local-storage write and fails those whose key starts with
// `window.__qsFailPrefix` the way an exhausted quota does.
const STORAGE_PROBE = () => {
  const real = Storage.prototype.setItem;
  window.__qsWrites = [];
  window.__qsFailPrefix = null;
  Storage.prototype.setItem = function (key, value) {
    window.__qsWrites.push(key);
    if (window.__qsFailPrefix !== null && String(key).startsWith(window.__qsFailPrefix)) {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    }
    return real.call(this, key, value);
  };
};

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

async function openPage(context, url, { clock = false } = {}) {
  const page = await context.newPage();
  if (clock) await page.clock.install({ time: new Date('2025-03-01T10:00:00Z') });
  await page.goto(url);
  await page.waitForFunction(() => window.qs !== undefined);
  // The installed clock still ticks with real time; stop it so runFor is exact.
  if (clock) await page.clock.pauseAt(new Date('2025-03-01T10:10:00Z'));
  return page;
}

const writes = (page) => page.evaluate(() => window.__qsWrites.slice());
const clearWrites = (page) => page.evaluate(() => (window.__qsWrites.length = 0));

test('one edit rewrites only its domain, 2000 ms after the change', async ({ context, url }) => {
  const page = await openPage(context, url, { clock: true });
  await page.evaluate(() => window.qs.flush()); // first run: nothing dirty yet
  await clearWrites(page);
  await page.evaluate(() => window.qs.edit('chapters', [{ id: 'chapter-1', title: 'Opening', order: 0 }]));
  await page.clock.runFor(1999);
  assert.deepEqual(await writes(page), []);
  await page.clock.runFor(1);
  // The write runs once the origin's flush lock is granted.
  await page.waitForFunction(() => window.qs.status() === 'saved');
  assert.deepEqual(await writes(page), ['quillstead:persistence:journal', 'quillstead:db:chapters']);
  assert.equal(await page.evaluate(() => localStorage.getItem('quillstead:persistence:journal')), null);
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('quillstead:db:chapters')));
  assert.deepEqual(Object.keys(stored), ['schemaVersion', 'savedAt', 'data', 'rev', 'parent']);
  assert.equal(stored.data[0].title, 'Opening');
});

test("one scene's edit rewrites that scene's key only, the others as they were", async ({ context, url }) => {
  const page = await openPage(context, url);
  const scenes = Array.from({ length: 200 }, (_, i) => ({ id: `scene-${i}`, chapterId: `chapter-${Math.floor(i / 5)}`, title: `Scene ${i + 1}`, wordCount: 1000, order: i % 5 }));
  await page.evaluate((list) => window.qs.edit('scenes', list), scenes);
  assert.equal((await page.evaluate(() => window.qs.flush())).ok, true);
  await clearWrites(page);
  await page.evaluate(() => window.qs.edit('scenes', window.qs.memory().scenes.map((s) => (s.id === 'scene-7' ? { ...s, wordCount: 1012 } : s))));
  assert.equal((await page.evaluate(() => window.qs.flush())).ok, true);
  assert.deepEqual(await writes(page), ['quillstead:persistence:journal', 'quillstead:db:scenes/scene-7']);
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('quillstead:db:scenes/scene-7')));
  assert.deepEqual(Object.keys(stored), ['schemaVersion', 'savedAt', 'data', 'seq', 'rev', 'parent']);
  assert.equal(stored.data.wordCount, 1012);
  await page.reload();
  await page.waitForFunction(() => window.qs !== undefined);
  assert.deepEqual(await page.evaluate(storedDomainData, 'scenes'), scenes.map((s) => (s.id === 'scene-7' ? { ...s, wordCount: 1012 } : s)));
  assert.deepEqual(await page.evaluate(() => window.qs.memory().scenes.map((s) => s.id)), scenes.map((s) => s.id));
});

test('a write fault gives a "failed" journal and status "error"; lifting it lets the interval write everything', async ({ context, url }) => {
  const page = await openPage(context, url, { clock: true });
  await page.evaluate(() => {
    window.__qsFailPrefix = 'quillstead:db:';
    window.qs.edit('chapters', [{ id: 'chapter-1', title: 'One' }]);
    window.qs.edit('codex', [{ id: 'codex-1', name: 'Mara' }]);
  });
  await page.clock.runFor(2000);
  await page.waitForFunction(() => window.qs.status() === 'error');
  const journal = await page.evaluate(() => window.qs.journal());
  assert.equal(journal.status, 'failed');
  assert.deepEqual(journal.domains, ['chapters', 'codex']);
  assert.match(journal.error, /quota/i);
  assert.equal(await page.evaluate(() => window.qs.status()), 'error');
  assert.equal((await page.evaluate(() => window.qs.lastFlush())).ok, false);
  assert.deepEqual(await page.evaluate(() => window.qs.dirty()), ['chapters', 'codex']);

  await page.evaluate(() => (window.__qsFailPrefix = null));
  await clearWrites(page);
  await page.clock.runFor(60000);
  await page.waitForFunction(() => window.qs.status() === 'saved');
  const written = await writes(page);
  assert.ok(written.includes('quillstead:db:chapters') && written.includes('quillstead:db:codex'), written.join());
  assert.equal(await page.evaluate(() => window.qs.status()), 'saved');
  assert.equal(await page.evaluate(() => window.qs.journal()), null);
  assert.deepEqual(await page.evaluate(() => window.qs.dirty()), []);
});

test("a corrupt domain's raw text survives the default and later writes", async ({ context, url }) => {
  const page = await openPage(context, url);
  const raw = '{"schemaVersion":1,"savedAt":"2025-02-01T00:00:00.000Z","data":[{"id":"codex-1","name":"Ma';
  await page.evaluate((text) => localStorage.setItem('quillstead:db:codex', text), raw);
  await page.reload();
  await page.waitForFunction(() => window.qs !== undefined);
  assert.deepEqual(await page.evaluate(() => window.qs.memory().codex), []);
  const [kept] = await page.evaluate(() => window.qs.quarantined());
  assert.equal(kept.label, 'domain:codex');
  assert.equal(await page.evaluate((key) => localStorage.getItem(key), kept.key), raw);

  await page.evaluate(() => window.qs.edit('codex', [{ id: 'codex-2', name: 'New' }]));
  assert.equal((await page.evaluate(() => window.qs.flush())).ok, true);
  await page.reload();
  await page.waitForFunction(() => window.qs !== undefined);
  assert.equal(await page.evaluate((key) => localStorage.getItem(key), kept.key), raw);
  assert.deepEqual(await page.evaluate(() => window.qs.memory().codex), [{ id: 'codex-2', name: 'New' }]);
  assert.equal((await page.evaluate(() => window.qs.quarantined())).length, 1);
});

test('two windows: a clean window takes over, two changed windows both keep their records', async ({ context, url }) => {
  const a = await openPage(context, url);
  const b = await openPage(context, url);

  await a.evaluate(() => window.qs.edit('comments', [{ id: 'cmt-1', body: 'from A' }]));
  await a.evaluate(() => window.qs.flush());
  await b.waitForFunction(() => window.qs.memory().comments.length === 1);
  assert.deepEqual(await b.evaluate(() => window.qs.dirty()), []);

  // Chromium hands one tab's write to another tab's storage a moment later (a
  // busy machine makes it a long moment): B flushes once it can see A's write.
  const seesWrite = (page, key, fragment) =>
    page.waitForFunction(([k, f]) => (localStorage.getItem(k) ?? '').includes(f), [key, fragment]);

  // A domain stored whole: the second writer merges the first one's list into its own.
  await a.evaluate(() => window.qs.edit('chapters', [{ id: 'chapter-a', title: 'A' }]));
  await b.evaluate(() => window.qs.edit('chapters', [{ id: 'chapter-b', title: 'B' }]));
  await a.evaluate(() => window.qs.flush());
  await seesWrite(b, 'quillstead:db:chapters', 'chapter-a');
  await b.evaluate(() => window.qs.flush());
  // Read where it was written; A's view follows a moment later, as above.
  const stored = await b.evaluate(() => JSON.parse(localStorage.getItem('quillstead:db:chapters')).data.map((s) => s.id).sort());
  assert.deepEqual(stored, ['chapter-a', 'chapter-b']);
  await a.waitForFunction(() => window.qs.memory().chapters.length === 2);
  const bMemory = await b.evaluate(() => window.qs.memory().chapters.map((s) => s.id).sort());
  assert.deepEqual(bMemory, ['chapter-a', 'chapter-b']);

  // A domain stored per record (the scenes): each window writes its own scene's key and takes over the other's.
  await a.evaluate(() => window.qs.edit('scenes', [{ id: 'scene-a', title: 'A' }]));
  await b.evaluate(() => window.qs.edit('scenes', [{ id: 'scene-b', title: 'B' }]));
  await a.evaluate(() => window.qs.flush());
  await b.waitForFunction(() => window.qs.memory().scenes.some((s) => s.id === 'scene-a'));
  await b.evaluate(() => window.qs.flush());
  assert.deepEqual((await b.evaluate(storedDomainData, 'scenes')).map((s) => s.id).sort(), ['scene-a', 'scene-b']);
  await a.waitForFunction(() => window.qs.memory().scenes.length === 2);
  assert.deepEqual(await a.evaluate(() => window.qs.memory().scenes.map((s) => s.id)), await b.evaluate(() => window.qs.memory().scenes.map((s) => s.id)));

  // Both edit the same record: B writes last, A's version is kept aside, not lost.
  await a.evaluate(() => window.qs.edit('codex', [{ id: 'codex-1', name: 'Mara (A)' }]));
  await a.evaluate(() => window.qs.flush());
  await b.waitForFunction(() => window.qs.memory().codex.length === 1);
  await a.evaluate(() => window.qs.edit('codex', [{ id: 'codex-1', name: 'Mara A2' }]));
  await b.evaluate(() => window.qs.edit('codex', [{ id: 'codex-1', name: 'Mara B2' }]));
  await a.evaluate(() => window.qs.flush());
  await seesWrite(b, 'quillstead:db:codex', 'Mara A2');
  await b.evaluate(() => window.qs.flush());
  const conflict = await b.evaluate(() => {
    const key = Object.keys(localStorage).find((k) => k.startsWith('quillstead:quarantine:conflict:codex:'));
    return key ? JSON.parse(localStorage.getItem(key)) : null;
  });
  const winner = await b.evaluate(() => JSON.parse(localStorage.getItem('quillstead:db:codex')).data);
  assert.deepEqual(winner, [{ id: 'codex-1', name: 'Mara B2' }]);
  assert.deepEqual(conflict, [{ id: 'codex-1', name: 'Mara A2' }]);
});

// The same race over a domain stored whole (chapters: each write merges the
// other tab's list) and over one stored per record (scenes: each tab writes its
// own record's key and takes over the other's).
for (const domain of ['chapters', 'scenes']) {
  test(`two tabs saving different ${domain} within a few milliseconds both keep both`, async ({ context, url }) => {
    const a = await openPage(context, url);
    const b = await openPage(context, url);
    // Twenty rounds: each tab adds its own record and both flush at once, before
    // either can have been handed the other's write.
    const ROUNDS = 20;
    for (let round = 0; round < ROUNDS; round += 1) {
      const add = (page, id) =>
        page.evaluate(([d, recordId]) => {
          const list = window.qs.memory()[d];
          window.qs.edit(d, [...list, { id: recordId, title: recordId }]);
          return window.qs.flush();
        }, [domain, id]);
      const [ra, rb] = await Promise.all([add(a, `a-${round}`), add(b, `b-${round}`)]);
      assert.equal(ra.ok && rb.ok, true);
    }
    const expected = Array.from({ length: ROUNDS }, (_, i) => [`a-${i}`, `b-${i}`]).flat().sort();
    const read = storedDomainData.toString();
    const settled = (page) =>
      page.waitForFunction(
        ([d, want, reader]) => {
          const ids = (list) => (list ?? []).map((s) => s.id).sort().join();
          const stored = new Function(`return (${reader})`)()(d);
          return ids(stored) === want && ids(window.qs.memory()[d]) === want && window.qs.dirty().length === 0;
        },
        [domain, expected.join(), read],
        { timeout: 20000 },
      );
    try {
      await settled(a);
      await settled(b);
    } catch (error) {
      const dump = (page) =>
        page.evaluate(([d, reader]) => ({ stored: (new Function(`return (${reader})`)()(d) ?? []).map((s) => s.id).sort().join(), memory: window.qs.memory()[d].map((s) => s.id).sort().join(), dirty: window.qs.dirty(), status: window.qs.status() }), [domain, read]);
      console.log('A', await dump(a), '\nB', await dump(b));
      throw error;
    }
    assert.equal(await a.evaluate(() => Object.keys(localStorage).filter((k) => k.includes('quarantine:conflict')).length), 0);
  });
}

async function main() {
  await buildHarness();
  await runSuite(tests, { prepareContext: (context) => context.addInitScript(STORAGE_PROBE) });
}

main().catch((error) => {
  console.error(error);
  console.log('0 passed, 1 failed');
  process.exit(1);
});
