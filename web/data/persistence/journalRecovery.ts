// The journal left by a write that did not finish: reading it, discarding it,
// and rewriting from memory the domains it names.
import logger from '../../platform/logger';
import { CONTEXT, type EngineState } from './engineState';
import type { JournalStore, PersistenceJournal } from './journal';

/** What a recovery asks of the engine: reading a domain left for later, and writing one. */
export interface RecoveryHooks {
  ensureDomainLoaded(id: string): void;
  saveDomain(id: string): void;
}

export class JournalRecovery {
  constructor(
    private readonly journal: JournalStore,
    private readonly state: Pick<EngineState, 'loadedWithDefault'>,
    private readonly hooks: RecoveryHooks,
  ) {}

  readPersistenceJournal(): PersistenceJournal | null {
    return this.journal.read();
  }

  discardPersistenceJournal(): void {
    this.journal.discard();
  }

  /**
   * A journal found at start means the last write did not finish: "failed" was
   * reported then, "pending" means the window died during the write.
   */
  detectInterruptedSave(): PersistenceJournal | null {
    return this.journal.read();
  }

  /**
   * Rewrites from memory the domains the journal names. A domain whose stored
   * text could not be read holds only its default in memory; writing that would
   * replace the writer's data, so it is skipped.
   */
  async recoverFromJournal(): Promise<boolean> {
    const journal = this.journal.read();
    if (!journal) return true;
    try {
      for (const id of journal.domains) {
        // Whether its stored text is usable is known only once it is read.
        this.hooks.ensureDomainLoaded(id);
        if (this.state.loadedWithDefault.has(id)) {
          logger.warn(`${id}: not rewritten on recovery (its stored data could not be read)`, CONTEXT);
          continue;
        }
        this.hooks.saveDomain(id);
      }
      this.journal.discard();
      return true;
    } catch (error) {
      logger.error('recovery failed', CONTEXT, { error });
      return false;
    }
  }
}
