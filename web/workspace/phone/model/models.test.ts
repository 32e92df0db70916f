import { describe, expect, it } from 'vitest';
import type { TimelinePlacement } from '../../../data/functions/types';
import { analyticsReport, phoneFigures } from './analyticsFigures';
import { codexInitial, codexRole, fieldsFromRows } from './codexRows';
import { coverIndex, novelGoal } from './novels';
import { ageText, sceneStatus } from './scenes';
import { sectionFor } from './settingsSections';
import { movedOffset, resizedSpan } from './timelineBars';
import { boardPoint, fitView, ideaPositions, pinchView } from './canvasBoard';

describe('novel cards', () => {
  it.each([
    [12000, 40, 30000],
    [12000, 0, 75000],
    [0, 40, 75000],
  ])('%i words at %i %% imply a goal of %i', (words, progress, goal) => {
    expect(novelGoal(words, progress)).toBe(goal);
  });

  it('picks the cover from the id hash (h = h * 31 + code, mod 3)', () => {
    expect(coverIndex('a')).toBe(97 % 3);
    expect(coverIndex('ab')).toBe((97 * 31 + 98) % 3);
  });
});

describe('scene rows', () => {
  it.each([
    ['edits', 'revision'],
    ['revision', 'revision'],
    ['final', 'final'],
    ['idea', 'idea'],
    [undefined, 'draft'],
  ])('a stored status %s reads as %s', (stored, shown) => {
    expect(sceneStatus(stored)).toBe(shown);
  });

  it.each([
    [30 * 60_000, 'just now'],
    [5 * 3_600_000, '5h ago'],
    [50 * 3_600_000, '2d ago'],
  ])('an age of %i ms is "%s"', (age, text) => {
    const now = Date.parse('2026-06-01T12:00:00Z');
    expect(ageText(new Date(now - age).toISOString(), now)).toBe(text);
  });
});

describe('codex rows', () => {
  it('takes the role from the description up to its first full stop or line break, else the tag', () => {
    expect(codexRole('Keeps the harbor light. Old.', 'People')).toBe('Keeps the harbor light');
    expect(codexRole('First line\nsecond', 'People')).toBe('First line');
    expect(codexRole('  ', 'Places')).toBe('Places');
  });

  it('shows two characters of the emoji, else the first letter, else "?"', () => {
    expect(codexInitial('🧭🗝️', 'Mara')).toBe('🧭🗝');
    expect(codexInitial('', 'mara')).toBe('M');
    expect(codexInitial('', ' ')).toBe('?');
  });

  it('drops detail rows whose key is blank', () => {
    expect(fieldsFromRows([['Age', '40'], [' ', 'lost'], ['', '']])).toEqual({ Age: '40' });
  });
});

describe('timeline bars', () => {
  const bar = (sceneId: string, offset: number, span: number): TimelinePlacement => ({ sceneId, projectId: 'p', rowId: 'r', offset, span });
  const row = [bar('a', 2, 3), bar('b', 8, 2)];

  it.each([
    ['left past the start stops at step 0', bar('a', 2, 3), -10, 0],
    ['right into the next bar stops against it', bar('a', 2, 3), 10, 5],
    ['the later bar moving left stops at the end of the earlier one', bar('b', 8, 2), -10, 5],
    ['a free move goes the whole way', bar('a', 2, 3), 2, 4],
  ])('moving %s', (_name, moved, steps, offset) => {
    expect(movedOffset(row, moved, steps)).toBe(offset);
  });

  it.each([
    ['below one step keeps one', -10, 1],
    ['into the next bar stops against it', 10, 6],
  ])('resizing %s', (_name, steps, span) => {
    expect(resizedSpan(row, row[0], steps)).toBe(span);
  });
});

describe('the canvas view', () => {
  it('keeps the plain view on an empty board', () => {
    expect(fitView([], 390, 700)).toEqual({ x: 0, y: 0, scale: 1 });
  });

  it('lays brainstormed ideas two per row, 180 across and 90 down', () => {
    expect(ideaPositions(3, { x: 10, y: 20 })).toEqual([{ x: 10, y: 20 }, { x: 190, y: 20 }, { x: 10, y: 110 }]);
  });
});

describe('pinching the canvas', () => {
  const start = { x: 40, y: -20, scale: 1 };
  // Fingers 100 px apart about (200, 300), moved to the given spread about the same point.
  const apart = (spread: number) => [{ x: 200 - spread / 2, y: 300 }, { x: 200 + spread / 2, y: 300 }] as const;

  it.each([
    ['spread to 150 px', 1, 150, 1.5],
    ['narrowed to 60 px', 1, 60, 0.6],
    ['spread far past the top limit', 1, 400, 1.8],
    ['narrowed far past the bottom limit', 1, 20, 0.5],
    ['from a zoomed-in start', 1.2, 120, 1.44],
  ])('%s', (_label, startScale, spread, scale) => {
    const view = pinchView({ ...start, scale: startScale }, apart(100), apart(spread));
    expect(view.scale).toBeCloseTo(scale, 6);
    // The board point between the fingers stays between them.
    const under = boardPoint(view, 200, 300);
    const before = boardPoint({ ...start, scale: startScale }, 200, 300);
    expect(under.x).toBeCloseTo(before.x, 6);
    expect(under.y).toBeCloseTo(before.y, 6);
  });

  it('pans with both fingers moved together, and ignores fingers on one point', () => {
    const moved = pinchView(start, apart(100), [{ x: 180, y: 340 }, { x: 280, y: 340 }]);
    expect(moved).toEqual({ x: 70, y: 20, scale: 1 });
    const same = [{ x: 5, y: 5 }, { x: 5, y: 5 }] as const;
    expect(pinchView(start, same, apart(100))).toEqual(start);
  });
});

describe('settings section requests', () => {
  it.each([
    ['Writing Style', 'ai'],
    ['Prompts', 'ai'],
    ['Export', 'backup'],
    ['Sync', 'account'],
    ['Misc', 'misc'],
    ['About', 'about'],
    ['Nonsense', null],
    [42, null],
  ])('%s opens %s', (request, section) => {
    expect(sectionFor(request)).toBe(section);
  });
});

describe('the analytics report', () => {
  it('lists the totals and says when there is no prose', () => {
    const scenes = [
      { id: 's1', chapterId: 'c', title: 'A', status: 'final', wordCount: 120, pov: '', act: 1, tags: [], tension: 0, synopsis: '' },
      { id: 's2', chapterId: 'c', title: 'B', status: 'draft', wordCount: 80, pov: '', act: 1, tags: [], tension: 0, synopsis: '' },
    ];
    const sessions = [{ id: 'w1', projectId: 'p', date: '2026-01-01', words: 200, duration: 90 }];
    expect(analyticsReport(phoneFigures(scenes, sessions, null))).toBe(
      ['# Writing analytics', '', '- Total words: 200', '- Scenes: 2 (1 final)', '- Sessions: 1', '- Time: 2h', '', '## Style', '_No prose yet._', ''].join('\n'),
    );
  });
});
