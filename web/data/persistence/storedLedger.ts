// What this window last saw stored of each domain: the text and its `rev`, its
// own latest write, the last few stored texts as possible merge ancestors and
// the base its memory has in common with storage.

/** How many stored texts of a domain a window remembers as possible ancestors. */
const RECENT_STORED_KEPT = 4;

/** What this window's memory last had in common with storage, kept as text. */
export type Base = { envelope: string } | { data: string };

export class StoredLedger {
  /** The stored text this window knows per domain (loaded, or written by it). */
  readonly seenStored = new Map<string, string | null>();
  /** The `rev` of that stored text (null for a missing key or an envelope without one). */
  readonly seenRev = new Map<string, string | null>();
  /** The `rev` of this window's latest write of a domain, until another window's write is taken over. */
  readonly ownWrite = new Map<string, string>();
  /**
   * The last few stored texts this window knew of each domain, by `rev`: when
   * another window overwrites ours without having seen it, the text it did
   * see is the ancestor both started from.
   */
  private readonly recentStored = new Map<string, { rev: string; text: string }[]>();
  readonly base = new Map<string, Base>();

  rememberStored(id: string, rev: string | null, text: string): void {
    if (!rev) return;
    const list = (this.recentStored.get(id) ?? []).filter((entry) => entry.rev !== rev);
    list.push({ rev, text });
    this.recentStored.set(id, list.slice(-RECENT_STORED_KEPT));
  }

  storedTextOf(id: string, rev: string | null): string | null {
    return (rev && this.recentStored.get(id)?.find((entry) => entry.rev === rev)?.text) || null;
  }

  baseValue(id: string): unknown {
    const base = this.base.get(id);
    if (!base) return undefined;
    try {
      return 'envelope' in base ? (JSON.parse(base.envelope) as { data?: unknown }).data : JSON.parse(base.data);
    } catch {
      return undefined;
    }
  }
}
