// What the window could not read of the writer's data, kept current for the
// lasting notice and for the pages that must not offer a fresh start over it.
import { useSyncExternalStore } from 'react';
import { appEvents } from '../../data/events';
import { localDataMissing } from '../../data/functions';
import { dataEngine } from '../../data/functions/context';
import { keepWindowState } from '../../platform/windowState';

export interface DataProblems {
  /** Domains whose stored text could not be read: memory holds their defaults. */
  unreadable: string[];
  /** Of those, the ones no copy could be kept of: they are not written. */
  notKept: string[];
  /** No local data at all, although the profile held projects before. */
  missing: boolean;
}

const listeners = new Set<() => void>();
let current: DataProblems | null = null;

function read(): DataProblems {
  const engine = dataEngine();
  return { unreadable: engine.domainsLoadedWithDefault(), notKept: engine.domainsNotKeptAside(), missing: localDataMissing() };
}

function snapshot(): DataProblems {
  return (current ??= read());
}

/** Reads the problems again; listeners hear only of a change. */
export function refreshDataProblems(): void {
  const next = read();
  if (current && JSON.stringify(next) === JSON.stringify(current)) return;
  current = next;
  for (const listener of [...listeners]) listener();
}

function subscribe(listener: () => void): () => void {
  if (listeners.size === 0) {
    appEvents.on('persistence:domains-checked', refreshDataProblems);
    appEvents.on('persistence:domain-adopted', refreshDataProblems);
  }
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
    if (listeners.size > 0) return;
    appEvents.off('persistence:domains-checked', refreshDataProblems);
    appEvents.off('persistence:domain-adopted', refreshDataProblems);
  };
}

export function useDataProblems(): DataProblems {
  return useSyncExternalStore(subscribe, snapshot, snapshot);
}

/** While this holds, no page offers to start afresh ("Create your first novel"). */
export function dataIsIncomplete(problems: DataProblems): boolean {
  return problems.unreadable.length > 0 || problems.missing;
}

/** Reads the unreadable domains once more; answers whether all of them can be read now. */
export function retryDataProblems(): boolean {
  dataEngine().retryUnreadableDomains();
  refreshDataProblems();
  return snapshot().unreadable.length === 0;
}

keepWindowState('data problems', () => {
  current = null;
});
