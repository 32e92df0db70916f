// The codex tab of the editor's left panel: the project's entries grouped by
// type; a click opens the entry in the editor.
import { useMemo, useState } from 'react';
import type { LocalCodexEntry } from '../../../data/functions';
import { useI18n } from '../../../i18n';

const TITLE_LENGTH = 80;
const KNOWN_TYPES: Record<string, string> = {
  character: 'codex.characters',
  location: 'codex.locations',
  lore: 'codex.lore',
  item: 'codex.items',
};

export interface CodexGroup {
  type: string;
  label: string;
  entries: LocalCodexEntry[];
}

/** Groups by type (missing type: "Other"), sorted by the groups' shown names. */
export function groupCodexEntries(entries: readonly LocalCodexEntry[], labelOf: (type: string) => string): CodexGroup[] {
  const groups = new Map<string, CodexGroup>();
  for (const entry of entries) {
    const type = entry.type?.trim() || '';
    const group = groups.get(type) ?? { type, label: labelOf(type), entries: [] };
    group.entries.push(entry);
    groups.set(type, group);
  }
  return [...groups.values()].sort((a, b) => a.label.localeCompare(b.label));
}

export function CodexListPanel({ entries, activeEntryId, onOpen }: { entries: readonly LocalCodexEntry[]; activeEntryId: string | null; onOpen: (id: string) => void }) {
  const { t } = useI18n();
  const [openGroups, setOpenGroups] = useState<ReadonlySet<string>>(new Set());
  const groups = useMemo(
    () => groupCodexEntries(entries, (type) => (!type ? t('editor.actGroupOther') : KNOWN_TYPES[type] ? t(KNOWN_TYPES[type]) : type)),
    [entries, t],
  );
  const toggle = (type: string) =>
    setOpenGroups((current) => {
      const next = new Set(current);
      if (next.has(type)) next.delete(type);
      else next.add(type);
      return next;
    });

  if (entries.length === 0) return <p className="editor-codex-empty">{t('codex.noEntries')}</p>;
  return (
    <div className="editor-codex-list" aria-label={t('codex.title')}>
      {groups.map((group) => {
        const open = openGroups.has(group.type);
        return (
          <section key={group.type || 'other'} className="editor-codex-group">
            <button type="button" className="editor-codex-group-head" aria-expanded={open} onClick={() => toggle(group.type)}>
              {open ? '▾' : '▸'} {group.label} ({group.entries.length})
            </button>
            {open &&
              group.entries.map((entry) => (
                <button
                  key={entry.id}
                  type="button"
                  className={`editor-codex-entry${entry.id === activeEntryId ? ' is-active' : ''}`}
                  title={(entry.description ?? '').slice(0, TITLE_LENGTH)}
                  onClick={() => onOpen(entry.id)}
                >
                  {entry.emoji ? `${entry.emoji} ` : ''}
                  {entry.name}
                </button>
              ))}
          </section>
        );
      })}
    </div>
  );
}
