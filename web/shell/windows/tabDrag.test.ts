import { dragStep } from './tabDrag';

describe('pulling a tab out of the top bar', () => {
  const start = { x: 200, y: 20 };
  it.each<[string, number, number, boolean, string]>([
    ['a click\'s wobble', 4, 6, false, 'ignore'],
    ['30 px sideways and 20 px down', 30, 20, false, 'arm'],
    ['back near the start once armed', 2, 2, true, 'arm'],
    ['48 px down', 0, 48, true, 'arm'],
    ['49 px down', 0, 49, true, 'detach'],
    ['49 px down in one move', 0, 49, false, 'detach'],
    ['far upward', 0, -120, true, 'arm'],
  ])('%s: %s', (_, dx, dy, armed, step) => expect(dragStep(start, { x: start.x + dx, y: start.y + dy }, armed)).toBe(step));
});
