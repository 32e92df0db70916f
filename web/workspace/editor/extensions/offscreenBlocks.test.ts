import { describe, expect, it } from 'vitest';
import { AFTER_CHANGES_MS, AFTER_RESIZE_MS, BLOCKS_PER_FRAME, BlockSizeRecorder, laidOutRule, OFFSCREEN_BLOCKS_ATTRIBUTE, SKIP_FROM_BLOCKS, SKIP_OFFSCREEN_ATTRIBUTE, type RecorderClock } from './offscreenBlocks';

/** A clock whose paints and timers run only when the test says so. */
function manualClock() {
  let paints: Array<() => void> = [];
  let timers: Array<{ ms: number; run: () => void }> = [];
  const clock: RecorderClock = {
    afterNextPaint: (run) => {
      paints.push(run);
      return () => (paints = paints.filter((queued) => queued !== run));
    },
    after: (ms, run) => {
      const timer = { ms, run };
      timers.push(timer);
      return () => (timers = timers.filter((queued) => queued !== timer));
    },
  };
  return {
    clock,
    paint() {
      const due = paints;
      paints = [];
      due.forEach((run) => run());
    },
    /** Runs the timers of `ms` or less; answers how many ran. */
    elapse(ms: number) {
      const due = timers.filter((timer) => timer.ms <= ms);
      timers = timers.filter((timer) => timer.ms > ms);
      due.forEach((timer) => timer.run());
      return due.length;
    },
    pending: () => ({ paints: paints.length, timers: timers.length }),
  };
}

function editorRoot(blocks: number): HTMLElement {
  const root = document.createElement('div');
  for (let index = 0; index < blocks; index += 1) root.append(document.createElement('p'));
  return root;
}

/** The 1-based child positions a rule keeps laid out. */
function positions(rule: string): number[] {
  return [...rule.matchAll(/:nth-child\((\d+)\)/g)].map((match) => Number(match[1]));
}

function setUp(blocks: number) {
  const root = editorRoot(blocks);
  const time = manualClock();
  const rules: string[] = [];
  const recorder = new BlockSizeRecorder(root, '7', (css) => rules.push(css), time.clock);
  /** Runs paints until the recorder stops asking for them; answers the positions kept laid out at each frame. */
  const frames = () => {
    const seen: number[][] = [];
    while (time.pending().paints > 0) {
      time.paint();
      seen.push(positions(rules[rules.length - 1]));
    }
    return seen;
  };
  return { root, time, rules, recorder, frames };
}

describe('laidOutRule', () => {
  it('keeps the listed children of the scope laid out, and nothing for none', () => {
    expect(laidOutRule('[data-offscreen-blocks="3"]', [0, 4])).toBe(
      '[data-offscreen-blocks="3"] > :nth-child(1),\n[data-offscreen-blocks="3"] > :nth-child(5) { content-visibility: visible; }',
    );
    expect(laidOutRule('[x]', [])).toBe('');
  });
});

describe('BlockSizeRecorder', () => {
  it('lays every block out once, a frame at a time, then drops its rule', () => {
    const blocks = BLOCKS_PER_FRAME * 2 + 3;
    const { recorder, frames, rules } = setUp(blocks);
    recorder.takeNewSizes(0);
    const seen = frames();
    expect(seen.map((frame) => frame.length)).toEqual([BLOCKS_PER_FRAME, BLOCKS_PER_FRAME, 3, 0]);
    expect(seen.flat()).toEqual(Array.from({ length: blocks }, (_, index) => index + 1));
    expect(rules[rules.length - 1]).toBe('');
    expect(rules[0]).toContain('[data-offscreen-blocks="7"] > :nth-child(1)');
  });

  it('after the text changes, lays out only the blocks that are new, once the text is quiet', () => {
    const { root, time, recorder, frames } = setUp(5);
    recorder.takeNewSizes(0);
    frames();
    const added = document.createElement('p');
    root.children[1].after(added);
    root.children[4].replaceWith(document.createElement('p'));
    recorder.takeNewSizes();
    recorder.takeNewSizes(); // a second change waits again instead of queueing twice
    expect(time.pending()).toEqual({ paints: 0, timers: 1 });
    expect(time.elapse(AFTER_CHANGES_MS)).toBe(1);
    expect(frames()).toEqual([[3, 5], []]);
  });

  it('lays every block out again when the width or the font changes, not when the same layout is reported', () => {
    const { time, recorder, frames } = setUp(3);
    recorder.layoutChanged('600|16px');
    recorder.takeNewSizes(0);
    frames();
    recorder.layoutChanged('600|16px');
    expect(time.pending()).toEqual({ paints: 0, timers: 0 });
    recorder.layoutChanged('640|16px');
    expect(time.elapse(AFTER_RESIZE_MS)).toBe(1);
    expect(frames()).toEqual([[1, 2, 3], []]);
    recorder.layoutChanged('640|18px');
    time.elapse(AFTER_RESIZE_MS);
    expect(frames()).toEqual([[1, 2, 3], []]);
  });

  it('stops and drops its rule when the editor goes', () => {
    const { time, rules, recorder } = setUp(BLOCKS_PER_FRAME * 3);
    recorder.takeNewSizes(0);
    time.paint();
    recorder.takeNewSizes();
    recorder.destroy();
    expect(time.pending()).toEqual({ paints: 0, timers: 0 });
    expect(rules[rules.length - 1]).toBe('');
  });
});

describe('the writing editor', () => {
  it('marks its text for skipping with a rule of its own, gone with the editor', async () => {
    const { makeTestEditor } = await import('../core/testEditor');
    const owned = () => document.head.querySelectorAll('style[data-owner="offscreen-blocks"]').length;
    const before = owned();
    const editor = makeTestEditor();
    const id = editor.view.dom.getAttribute(OFFSCREEN_BLOCKS_ATTRIBUTE);
    expect(id).toMatch(/^\d+$/);
    expect(makeTestEditor().view.dom.getAttribute(OFFSCREEN_BLOCKS_ATTRIBUTE)).not.toBe(id);
    expect(owned()).toBe(before + 2);
    editor.destroy();
    expect(owned()).toBe(before + 1);
  });
});

describe('skipping blocks off screen', () => {
  it.each([
    [1, false],
    [SKIP_FROM_BLOCKS - 1, false],
    [SKIP_FROM_BLOCKS, true],
  ])('a scene of %i blocks skips them: %s', async (blocks, skipped) => {
    const { makeTestEditor } = await import('../core/testEditor');
    const content = { type: 'doc' as const, content: Array.from({ length: blocks }, (_, at) => ({ type: 'paragraph', content: [{ type: 'text', text: `Block ${at}.` }] })) };
    const editor = makeTestEditor(content);
    expect(editor.view.dom.hasAttribute(SKIP_OFFSCREEN_ATTRIBUTE)).toBe(skipped);
    expect(editor.view.dom.hasAttribute(OFFSCREEN_BLOCKS_ATTRIBUTE)).toBe(true);
  });
});
