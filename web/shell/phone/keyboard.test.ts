import { describe, expect, it } from 'vitest';
import { KeyboardWatch, type KeyboardMeasure } from './keyboard';

const at = (innerHeight: number, more: Partial<KeyboardMeasure> = {}): KeyboardMeasure => ({
  innerHeight,
  viewportHeight: innerHeight,
  viewportTop: 0,
  touch: true,
  editableFocused: true,
  ...more,
});

describe('on-screen keyboard detection', () => {
  it('takes a desktop window made lower for no keyboard, even with a field focused', () => {
    const watch = new KeyboardWatch(844);
    expect(watch.measure(at(600, { touch: false }))).toBe(false);
    expect(watch.measure(at(600, { touch: false, viewportHeight: 300 }))).toBe(false);
  });

  it('sees a keyboard on a touch screen while a field has the focus', () => {
    expect(new KeyboardWatch(844).measure(at(700))).toBe(true);
    expect(new KeyboardWatch(844).measure(at(844, { viewportHeight: 780 }))).toBe(true);
  });

  it('leaves small changes alone', () => {
    expect(new KeyboardWatch(844).measure(at(770))).toBe(false);
    expect(new KeyboardWatch(844).measure(at(844, { viewportHeight: 800 }))).toBe(false);
  });

  it('measures against the height of the last resize made without a focused field', () => {
    const watch = new KeyboardWatch(844);
    expect(watch.measure(at(600, { editableFocused: false }))).toBe(false);
    expect(watch.measure(at(580))).toBe(false);
    expect(watch.measure(at(480))).toBe(true);
  });

  it('takes the height after an orientation change as the reference', () => {
    const watch = new KeyboardWatch(844);
    watch.rebase(390);
    expect(watch.measure(at(380))).toBe(false);
  });
});
