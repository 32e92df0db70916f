// The write journal: present while a flush or restore is under way, "failed"
// after one went wrong, so the next start can tell the writer.

export const JOURNAL_KEY = 'quillstead:persistence:journal';

export interface PersistenceJournal {
  startedAt: string;
  domains: string[];
  status: 'pending' | 'failed';
  error?: string;
}

export function isJournal(value: unknown): value is PersistenceJournal {
  if (typeof value !== 'object' || value === null) return false;
  const j = value as Partial<PersistenceJournal>;
  return (
    typeof j.startedAt === 'string' &&
    Array.isArray(j.domains) &&
    j.domains.every((d) => typeof d === 'string') &&
    (j.status === 'pending' || j.status === 'failed')
  );
}

export class JournalStore {
  constructor(private readonly storage: () => Storage) {}

  read(): PersistenceJournal | null {
    try {
      const text = this.storage().getItem(JOURNAL_KEY);
      if (!text) return null;
      const value = JSON.parse(text) as unknown;
      return isJournal(value) ? value : null;
    } catch {
      return null;
    }
  }

  /** Journal errors never stop a write; the return value says whether it was kept. */
  write(journal: PersistenceJournal): boolean {
    try {
      this.storage().setItem(JOURNAL_KEY, JSON.stringify(journal));
      return true;
    } catch {
      return false;
    }
  }

  discard(): void {
    try {
      this.storage().removeItem(JOURNAL_KEY);
    } catch {
      // A journal that stays behind is shown again at the next start; harmless.
    }
  }
}
