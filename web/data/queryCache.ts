// Short-lived read cache in front of the data functions, which scan whole
// in-memory domains. Writes invalidate by pattern because one write can touch
// many per-project keys.
import logger from '../platform/logger';
import { globToRegExp } from './glob';

export interface CacheEntry<T = unknown> {
  data: T;
  timestamp: number;
  ttl?: number;
}

export interface CacheStats {
  entries: number;
  bytes: number;
  dependencies: number;
}

export const CACHE_TTL = { short: 5000, medium: 10000, long: 30000 } as const;

export class QueryCache {
  private entries = new Map<string, CacheEntry>();
  private dependents = new Map<string, Set<string>>();

  private fresh(key: string): CacheEntry | undefined {
    const entry = this.entries.get(key);
    if (!entry) return undefined;
    if (entry.ttl !== undefined && Date.now() - entry.timestamp > entry.ttl) {
      this.entries.delete(key);
      return undefined;
    }
    return entry;
  }

  async get<T>(key: string, fetch: () => T | Promise<T>, ttlMs = 0): Promise<T> {
    const hit = this.fresh(key);
    if (hit) {
      logger.debug(`Cache hit: ${key}`, 'queryCache');
      return hit.data as T;
    }
    logger.debug(`Cache miss: ${key} - fetching...`, 'queryCache');
    const data = await fetch();
    this.store(key, data, ttlMs);
    return data;
  }

  preload<T>(key: string, data: T, ttlMs = 0): void {
    this.store(key, data, ttlMs);
  }

  private store(key: string, data: unknown, ttlMs: number): void {
    const entry: CacheEntry = { data, timestamp: Date.now() };
    if (ttlMs > 0) entry.ttl = ttlMs;
    this.entries.set(key, entry);
  }

  /**
   * Dependents are invalidated even when the key itself held no entry (it may
   * have expired while they stayed cached); the visited set stops cycles.
   */
  invalidate(key: string, visited = new Set<string>()): void {
    if (visited.has(key)) return;
    visited.add(key);
    if (this.entries.delete(key)) logger.debug(`Cache invalidated: ${key}`, 'queryCache');
    for (const dependent of this.dependents.get(key) ?? []) this.invalidate(dependent, visited);
  }

  invalidateByPattern(pattern: string): void {
    const matcher = globToRegExp(pattern);
    const visited = new Set<string>();
    for (const key of [...this.entries.keys()]) {
      if (matcher.test(key)) this.invalidate(key, visited);
    }
  }

  setDependency(key: string, dependentKey: string): void {
    let set = this.dependents.get(key);
    if (!set) this.dependents.set(key, (set = new Set()));
    set.add(dependentKey);
  }

  has(key: string): boolean {
    return this.fresh(key) !== undefined;
  }

  clear(): void {
    const count = this.entries.size;
    this.entries.clear();
    this.dependents.clear();
    logger.info(`Cache cleared (${count} entries)`, 'queryCache');
  }

  getStats(): CacheStats {
    let bytes = 0;
    try {
      bytes = JSON.stringify([...this.entries.entries()]).length;
    } catch {
      bytes = -1;
    }
    return { entries: this.entries.size, bytes, dependencies: this.dependents.size };
  }
}

export const queryCache = new QueryCache();
