import { globToRegExp } from './glob';
import { QueryCache } from './queryCache';

afterEach(() => vi.useRealTimers());

describe('glob patterns', () => {
  it.each([
    ['scenes:*', 'scenes:all', true],
    ['scenes:*', 'scenes:byProject:p-1', true],
    ['codex:*', 'codex-custom-types:p-1', false],
    ['stats:*', 'stats:global:full', true],
    ['chapters:?', 'chapters:a', true],
    ['chapters:?', 'chapters:ab', false],
    ['canvas:p.1:*', 'canvas:p.1:c', true],
    ['canvas:p.1:*', 'canvas:pX1:c', false],
    ['a+b:*', 'a+b:x', true],
    ['a+b:*', 'aab:x', false],
    ['x(1)|y', 'x(1)|y', true],
    ['x(1)|y', 'y', false],
    ['[a]:*', '[a]:k', true],
    ['[a]:*', 'a:k', false],
    ['^s$:\\d', '^s$:\\d', true],
    ['scenes:', 'scenes:all', false],
    ['*:all', 'chapters:all', true],
  ])('%s against %s: %s', (pattern, key, matches) => {
    expect(globToRegExp(pattern).test(key)).toBe(matches);
  });
});

describe('QueryCache', () => {
  it('serves an entry up to exactly its ttl, and fetches again one millisecond later', async () => {
    vi.useFakeTimers({ now: 1_000_000 });
    const cache = new QueryCache();
    const fetch = vi.fn(async () => 'v');
    await cache.get('stats:global', fetch, 5000);
    vi.setSystemTime(1_005_000);
    await cache.get('stats:global', fetch, 5000);
    expect(fetch).toHaveBeenCalledTimes(1);
    vi.setSystemTime(1_005_001);
    await cache.get('stats:global', fetch, 5000);
    expect(fetch).toHaveBeenCalledTimes(2);
  });

  it('keeps a preloaded entry without ttl until invalidated', async () => {
    vi.useFakeTimers({ now: 0 });
    const cache = new QueryCache();
    cache.preload('scenes:all', [1]);
    vi.setSystemTime(10 ** 9);
    expect(await cache.get('scenes:all', async () => [2])).toEqual([1]);
    cache.invalidateByPattern('scenes:*');
    expect(await cache.get('scenes:all', async () => [2])).toEqual([2]);
  });

  it('stores nothing when the fetch fails', async () => {
    const cache = new QueryCache();
    await expect(cache.get('codex:p', async () => Promise.reject(new Error('x')))).rejects.toThrow('x');
    expect(cache.has('codex:p')).toBe(false);
  });

  it('invalidates by pattern only the matching keys', () => {
    const cache = new QueryCache();
    for (const key of ['stats:global', 'stats:global:full', 'codex:p1', 'codex-custom-types:p1']) cache.preload(key, 1);
    cache.invalidateByPattern('stats:*');
    cache.invalidateByPattern('codex:*');
    expect(['stats:global', 'stats:global:full', 'codex:p1', 'codex-custom-types:p1'].map((k) => cache.has(k))).toEqual([
      false,
      false,
      false,
      true,
    ]);
  });

  it('follows dependencies recursively, through missing entries and around cycles', () => {
    const cache = new QueryCache();
    cache.preload('b', 1);
    cache.preload('c', 1);
    cache.preload('d', 1);
    cache.setDependency('a', 'b');
    cache.setDependency('b', 'c');
    cache.setDependency('c', 'a');
    cache.invalidate('a'); // "a" itself was never cached
    expect([cache.has('b'), cache.has('c'), cache.has('d')]).toEqual([false, false, true]);
    expect(cache.getStats().dependencies).toBe(3);
  });

  it('clear removes entries and dependency sets; stats count them', () => {
    const cache = new QueryCache();
    cache.preload('k', { a: 1 });
    cache.setDependency('k', 'j');
    const stats = cache.getStats();
    expect(stats).toEqual({ entries: 1, bytes: JSON.stringify([['k', cache['entries'].get('k')]]).length, dependencies: 1 });
    cache.clear();
    expect(cache.getStats()).toEqual({ entries: 0, bytes: 2, dependencies: 0 });
  });
});
