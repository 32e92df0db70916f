import { act } from '@testing-library/react';
import { warmUpTurns } from './warmUp';

test('the charts are warmed once in a hidden place, which the last turn takes away', () => {
  const turns = warmUpTurns();
  expect(turns.length).toBeGreaterThan(1);
  const drawn: number[] = [];
  for (const turn of turns.slice(0, -1)) {
    act(turn);
    const place = document.querySelector('.analytics-chart-warmup');
    expect(place?.getAttribute('aria-hidden')).toBe('true');
    drawn.push(place?.querySelectorAll('svg.recharts-surface').length ?? 0);
  }
  // Every step draws a chart into the one place.
  expect(drawn.every((charts) => charts === 1)).toBe(true);
  act(turns[turns.length - 1]);
  expect(document.querySelector('.analytics-chart-warmup')).toBeNull();
  expect(warmUpTurns()).toEqual([]);
});
