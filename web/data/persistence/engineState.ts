// What the engine's parts share: this window's memory hooks, the ledger of what
// it last saw stored, the domains read late or unreadable, and a few helpers.
import type { Emitter } from 'mitt';
import type { AppEvents } from '../events';
import type { QueryCache } from '../queryCache';
import type { DomainDescriptor, DomainRegistry } from './domains';
import type { RecordStore } from './recordStore';
import type { StoredLedger } from './storedLedger';

export const CONTEXT = 'persistence';

/**
 * Thrown for a domain whose unusable stored text could not be kept aside:
 * writing it would destroy the only copy, so it is not written at all.
 */
export class UnkeptDataError extends Error {
  constructor(readonly domainId: string) {
    super(`[persistence] ${domainId}: its stored data could not be read, nor copied aside (storage full); it is not overwritten until a copy is kept`);
    this.name = 'UnkeptDataError';
  }
}

export interface EngineState {
  readonly registry: DomainRegistry;
  readonly storage: () => Storage;
  readonly cache: QueryCache;
  readonly events: Emitter<AppEvents>;
  readonly dirty: Set<string>;
  readonly getters: Map<string, () => unknown>;
  readonly receivers: Map<string, (value: unknown) => void>;
  readonly ledger: StoredLedger;
  /** Unusable stored text that could not be kept aside yet, by domain. */
  readonly unkept: Map<string, string>;
  /** Domains whose stored text was unusable at load: memory holds a default. */
  readonly loadedWithDefault: Set<string>;
  /** Domains left out of the load at start; each is read at its first use. */
  readonly notYetRead: Set<string>;
  /** This window's copy of a domain stored one key per record. */
  recordStoreOf(descriptor: DomainDescriptor): RecordStore;
}

/** Cached reads that a domain taken over from another window makes stale. */
const CACHE_PATTERNS: Record<string, string[]> = {
  projects: ['stats:*'],
  chapters: ['chapters:*', 'stats:*'],
  acts: ['chapters:*'],
  scenes: ['scenes:*', 'stats:*'],
  'scene-records': ['scenes:*', 'stats:*'],
  codex: ['codex:*', 'stats:*'],
  'codex-custom-types': ['codex-custom-types:*'],
  canvas: ['canvas:*'],
  timeline: ['timeline:*'],
  comments: ['comments:*'],
  sessions: ['stats:*'],
};

export function invalidateCachedReads(cache: QueryCache, id: string): void {
  for (const pattern of CACHE_PATTERNS[id] ?? []) cache.invalidateByPattern(pattern);
}

export function readRaw(storage: () => Storage, key: string): string | null {
  try {
    return storage().getItem(key);
  } catch {
    return null;
  }
}

export function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
