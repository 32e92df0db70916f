// Codex entries as the phone lists them.
import type { LocalCodexEntry } from '../../../data/functions/types';

export type CodexKind = 'character' | 'location' | 'item' | 'lore';

export const CODEX_KINDS: Record<CodexKind, { tag: string; label: string; color: string; icon: string }> = {
  character: { tag: 'People', label: 'Character', color: 'var(--qs-gold)', icon: 'user' },
  location: { tag: 'Places', label: 'Location', color: 'var(--qs-sage-alt)', icon: 'location' },
  item: { tag: 'Items', label: 'Item', color: 'var(--qs-rust-alt)', icon: 'gem' },
  lore: { tag: 'Lore', label: 'Lore', color: 'var(--qs-gold)', icon: 'scroll' },
};

export const TAG_ORDER = ['People', 'Places', 'Lore', 'Items'] as const;

export interface CodexRow {
  id: string;
  name: string;
  kind: CodexKind;
  role: string;
  tag: string;
  initial: string;
  color: string;
  fields: [string, string][];
}

export function codexKind(type: string): CodexKind {
  return type === 'character' || type === 'location' || type === 'item' ? type : 'lore';
}

/** The description up to its first full stop or line break, else the tag. */
export function codexRole(description: string, tag: string): string {
  const first = description.split(/[.\n]/)[0]?.trim() ?? '';
  return first || tag;
}

export function codexInitial(emoji: string, name: string): string {
  if (emoji) return Array.from(emoji).slice(0, 2).join('');
  return name.trim().charAt(0).toUpperCase() || '?';
}

export function codexRow(entry: LocalCodexEntry): CodexRow {
  const kind = codexKind(entry.type);
  const look = CODEX_KINDS[kind];
  return {
    id: entry.id,
    name: entry.name,
    kind,
    role: codexRole(entry.description ?? '', look.tag),
    tag: look.tag,
    initial: codexInitial(entry.emoji ?? '', entry.name),
    color: look.color,
    fields: Object.entries(entry.fields ?? {}),
  };
}

export function filterRows(rows: readonly CodexRow[], query: string, tag: string | null): CodexRow[] {
  const needle = query.trim().toLowerCase();
  return rows.filter((row) => (!tag || row.tag === tag) && (!needle || row.name.toLowerCase().includes(needle) || row.role.toLowerCase().includes(needle)));
}

/** Fields from edited rows: blank keys dropped. */
export function fieldsFromRows(rows: readonly [string, string][]): Record<string, string> {
  const out: Record<string, string> = {};
  for (const [key, value] of rows) if (key.trim()) out[key.trim()] = value;
  return out;
}
