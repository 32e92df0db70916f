import { describe, expect, it } from 'vitest';
import { swipeTarget } from './swipe';
import { hidesBar, moveDirection, neighbourTab, tabIndexOf } from './tabs';

describe('phone tabs', () => {
  it.each([
    ['dashboard', 0],
    ['editor', 1],
    ['comments', 4],
    ['more', 5],
    ['planning', 5],
    ['analytics', 5],
    ['settings', 5],
  ] as const)('%s counts as tab %i', (screen, index) => {
    expect(tabIndexOf(screen)).toBe(index);
  });

  it('hides the bar only on the editor and the canvas', () => {
    expect(['dashboard', 'editor', 'codex', 'canvas', 'comments', 'more', 'planning'].filter((s) => hidesBar(s as never))).toEqual(['editor', 'canvas']);
  });

  it('moves forward to a tab at or right of the current one, else back', () => {
    expect(moveDirection('dashboard', 'codex')).toBe(1);
    expect(moveDirection('more', 'settings')).toBe(1);
    expect(moveDirection('settings', 'dashboard')).toBe(-1);
  });

  it('has no tab past either end, and none from a screen under More', () => {
    expect(neighbourTab('more', 1)).toBeNull();
    expect(neighbourTab('dashboard', -1)).toBeNull();
    expect(neighbourTab('planning', 1)).toBeNull();
  });
});

describe('swipes', () => {
  const start = { x: 200, y: 400 };
  it.each([
    ['left on the dashboard opens the editor', 'dashboard', -120, 0, true, 'editor'],
    ['right on the editor goes back to the dashboard', 'editor', 120, 0, true, 'dashboard'],
    ['left on More does nothing', 'more', -120, 0, true, null],
    ['80 px right with 50 px down is too steep', 'editor', 80, 50, true, null],
    ['exactly 70 px is too short', 'editor', -70, 0, true, null],
    ['nothing while swipes are off', 'dashboard', -200, 0, false, null],
    ['a screen under More is not swiped', 'planning', 120, 0, true, null],
  ] as const)('%s', (_name, screen, dx, dy, enabled, expected) => {
    expect(swipeTarget(screen, start, { x: start.x + dx, y: start.y + dy }, enabled)).toBe(expected);
  });
});
