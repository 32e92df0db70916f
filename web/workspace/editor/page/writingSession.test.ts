import type { WritingSession } from '../../../data/functions';
import { endWritingSession, WritingSessionTracker } from './writingSession';

const START = new Date(2026, 2, 14, 23, 50).getTime(); // 23:50 local time

describe('ending a writing session', () => {
  it.each([
    // seconds, start words, words now, expected (null: nothing recorded)
    [25, 100, 100, null],
    [30, 100, 100, { duration: 1, words: 0 }], // round(0.5) is 1: half a minute counts
    [90, 100, 100, { duration: 2, words: 0 }],
    [20, 100, 150, { duration: 1, words: 50 }],
    [29, 0, 0, null],
    [31, 0, 0, { duration: 1, words: 0 }],
    [600, 500, 420, { duration: 10, words: 0 }],
  ])('%i s from %i to %i words', (seconds, startWords, words, expected) => {
    const outcome = endWritingSession({ startMs: START, startWords }, 'p1', START + seconds * 1000, words);
    if (expected === null) expect(outcome.kind).toBe('continues');
    else {
      expect(outcome.kind).toBe('recorded');
      if (outcome.kind === 'recorded') expect(outcome.session).toMatchObject({ projectId: 'p1', ...expected });
    }
  });

  it('records nothing without a session or a project', () => {
    expect(endWritingSession(null, 'p', START, 10).kind).toBe('none');
    expect(endWritingSession({ startMs: START, startWords: 0 }, null, START + 120000, 10).kind).toBe('none');
  });

  it('dates the session by the local calendar day, with a ws id', () => {
    const outcome = endWritingSession({ startMs: START, startWords: 0 }, 'p', START + 5 * 60000, 10);
    if (outcome.kind !== 'recorded') throw new Error('expected a session');
    expect(outcome.session.date).toBe('2026-03-14');
    expect(outcome.session.id).toMatch(/^ws-/);
  });
});

describe('the session tracker', () => {
  it('a scene switch that records nothing keeps the start time and counts from the next scene', async () => {
    let now = START;
    const local: WritingSession[] = [];
    const native: WritingSession[] = [];
    const tracker = new WritingSessionTracker(() => now, {
      saveLocal: async (s) => local.push(s),
      saveNative: async (s) => native.push(s),
    });
    tracker.start(100);
    now += 20000;
    tracker.switchTo('p', 100, 40); // 20 s, no words: goes on
    expect(tracker.current).toEqual({ startMs: START, startWords: 40 });
    now += 100000;
    tracker.switchTo('p', 70, 5); // 2 min in total, 30 new words in the second scene
    expect(local).toEqual([expect.objectContaining({ duration: 2, words: 30 })]);
    expect(native).toEqual(local);
    expect(tracker.current).toEqual({ startMs: now, startWords: 5 });
  });

  it('a failing native copy does not stop the local record', async () => {
    const local: WritingSession[] = [];
    let now = START;
    const tracker = new WritingSessionTracker(() => now, {
      saveLocal: async (s) => local.push(s),
      saveNative: async () => {
        throw new Error('no shell');
      },
    });
    tracker.start(0);
    now += 120000;
    tracker.end('p', 12);
    await Promise.resolve();
    expect(local).toHaveLength(1);
  });
});
