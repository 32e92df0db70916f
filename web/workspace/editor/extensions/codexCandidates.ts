export interface CodexEntryLike {
  id: string;
  name: string;
  description?: string;
  aliases?: readonly string[];
}

export interface CodexHighlightCandidate {
  id: string;
  name: string;
  label: string;
  description: string;
}

const TOOLTIP_DESCRIPTION_MAX = 120;

export function shortDescription(description: string | undefined): string {
  const text = (description ?? '').trim();
  return text.length > TOOLTIP_DESCRIPTION_MAX ? `${text.slice(0, 117)}…` : text;
}

/** Name and aliases of every entry (trimmed, longer than one character), longest first. */
export function buildCodexCandidates(entries: readonly CodexEntryLike[]): CodexHighlightCandidate[] {
  const candidates: CodexHighlightCandidate[] = [];
  for (const entry of entries) {
    const description = shortDescription(entry.description);
    for (const raw of [entry.name, ...(entry.aliases ?? [])]) {
      const name = (raw ?? '').trim();
      if (name.length > 1) candidates.push({ id: entry.id, name, label: entry.name, description });
    }
  }
  return candidates.sort((a, b) => b.name.length - a.name.length);
}
