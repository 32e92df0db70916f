import { makeId, makeUuid, randomBase36 } from './ids';

describe('makeId', () => {
  it.each(['scene', 'cct', 'aibatch', 'user'])('"%s" ids are prefix, base-36 time and four random characters', (prefix) => {
    const before = Date.now();
    const id = makeId(prefix);
    const [p, time, random] = id.split('-');
    expect(p).toBe(prefix);
    expect(parseInt(time, 36)).toBeGreaterThanOrEqual(before);
    expect(random).toMatch(/^[0-9a-z]{4}$/);
  });

  it('keeps four characters when the random fraction has a short base-36 text', () => {
    const spy = vi.spyOn(globalThis.crypto, 'getRandomValues').mockImplementation((a) => {
      (a as unknown as Uint32Array)[0] = 2 ** 31; // 0.5 is "0.i" in base 36
      return a;
    });
    expect(randomBase36()).toHaveLength(4);
    spy.mockRestore();
  });

  it('does not repeat within a burst made in one millisecond', () => {
    vi.useFakeTimers({ now: 1_700_000_000_000 });
    try {
      const ids = new Set(Array.from({ length: 5000 }, () => makeId('node')));
      expect(ids.size).toBe(5000);
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('makeUuid', () => {
  it('makes a v4 UUID without crypto.randomUUID', () => {
    const original = globalThis.crypto.randomUUID;
    Object.defineProperty(globalThis.crypto, 'randomUUID', { value: undefined, configurable: true });
    try {
      expect(makeUuid()).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    } finally {
      Object.defineProperty(globalThis.crypto, 'randomUUID', { value: original, configurable: true });
    }
  });
});
