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

/**
 * The journal as every write of one window uses it. A failure this window
 * finds before its first write of its own (an earlier session's, or another
 * window's) waits for the writer's answer, Keep or Discard: until then this
 * window's writes leave it in place instead of writing their pending journal
 * over it and removing that, so closing the dialog offers it again at the
 * next start.
 */
export class JournalStore {
  /** undefined until this window first looks at the journal. */
  private unanswered: PersistenceJournal | null | undefined;

  constructor(private readonly storage: () => Storage) {}

  read(): PersistenceJournal | null {
    const found = this.readStored();
    if (this.unanswered === undefined) this.unanswered = found?.status === 'failed' ? found : null;
    return found;
  }

  /** A write starts: its "pending" journal, unless an unanswered failure stands. */
  begin(journal: PersistenceJournal): void {
    this.lookOnce();
    if (!this.unanswered) this.write(journal);
  }

  /** A write ended well: its journal goes; an unanswered failure stays. */
  end(): void {
    if (!this.unanswered) this.remove();
  }

  /** A write failed: the journal says so, still naming the domains of an unanswered failure. */
  fail(journal: PersistenceJournal): boolean {
    this.lookOnce();
    if (!this.unanswered) return this.write(journal);
    const merged = { ...journal, domains: [...new Set([...this.unanswered.domains, ...journal.domains])] };
    this.unanswered = merged;
    return this.write(merged);
  }

  /** The writer answered (recovered or discarded): the journal goes. */
  discard(): void {
    this.unanswered = null;
    this.remove();
  }

  private lookOnce(): void {
    if (this.unanswered === undefined) this.read();
  }

  private readStored(): PersistenceJournal | null {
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
  private write(journal: PersistenceJournal): boolean {
    try {
      this.storage().setItem(JOURNAL_KEY, JSON.stringify(journal));
      return true;
    } catch {
      return false;
    }
  }

  private remove(): void {
    try {
      this.storage().removeItem(JOURNAL_KEY);
    } catch {
      // A journal that stays behind is shown again at the next start; harmless.
    }
  }
}
