// The save status the frame shows. Besides the engine's own flushes, other
// local writers (CRDT document states, the outbox) report faults here, so a
// write that fails anywhere turns the indicator to "error" instead of vanishing.
import logger from '../../platform/logger';

export type PersistenceStatus = 'saved' | 'dirty' | 'saving' | 'error';
export type PersistenceStatusListener = (status: PersistenceStatus) => void;

export class StatusBoard {
  private status: PersistenceStatus = 'saved';
  private listeners = new Set<PersistenceStatusListener>();
  /** Writers whose latest write failed, with the error text. */
  private faults = new Map<string, string>();
  /** The error of the engine's latest flush, while it stands. */
  private flushError: string | null = null;

  get current(): PersistenceStatus {
    return this.status;
  }

  /** "saved" is only true when no other writer has an outstanding fault. */
  set(next: PersistenceStatus): void {
    this.status = next === 'saved' && this.faults.size > 0 ? 'error' : next;
    for (const listener of [...this.listeners]) {
      try {
        listener(this.status);
      } catch (error) {
        logger.error('persistence status listener failed', 'persistence', { error });
      }
    }
  }

  subscribe(listener: PersistenceStatusListener): () => void {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  }

  reportFault(source: string, error: unknown): void {
    const message = error instanceof Error ? error.message : String(error);
    const isNew = !this.faults.has(source);
    this.faults.set(source, message);
    if (isNew) logger.error(`${source} write failed`, 'persistence', { msg: message });
    this.set('error');
  }

  /** A later successful write of that source lifts its fault. */
  clearFault(source: string): void {
    if (!this.faults.delete(source)) return;
    if (this.status === 'error' && this.faults.size === 0) this.set(this.idleStatus());
  }

  faultList(): { source: string; message: string }[] {
    return [...this.faults].map(([source, message]) => ({ source, message }));
  }

  /** The engine's flush failed with `message`, or (null) its latest flush succeeded. */
  setFlushError(message: string | null): void {
    this.flushError = message;
  }

  /** What stands in the way of "saved": the flush's error, else a writer's; null when nothing does. */
  problem(): string | null {
    return this.flushError ?? this.faults.values().next().value ?? null;
  }

  /** The engine tells the board what the status is once faults are gone. */
  idleStatus: () => PersistenceStatus = () => 'saved';
}

export const persistenceStatus = new StatusBoard();

export function subscribePersistenceStatus(listener: PersistenceStatusListener): () => void {
  return persistenceStatus.subscribe(listener);
}

export function getPersistenceStatus(): PersistenceStatus {
  return persistenceStatus.current;
}

export function reportPersistenceFault(source: string, error: unknown): void {
  persistenceStatus.reportFault(source, error);
}

export function clearPersistenceFault(source: string): void {
  persistenceStatus.clearFault(source);
}

/** The raw text of the failure that keeps the window from "saved", if any. */
export function getPersistenceProblem(): string | null {
  return persistenceStatus.problem();
}
