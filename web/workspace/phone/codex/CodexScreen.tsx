// The phone codex: search, tag chips, the entry list, and an entry's detail
// in a sheet (or beside the list in a wide landscape window).
import '../screens.css';
import { useCallback, useEffect, useState } from 'react';
import { dbCreateCodexEntry, dbDeleteCodexEntry, dbGetCodexEntries, dbUpdateCodexEntry } from '../../../data/functions';
import type { LocalCodexEntry } from '../../../data/functions/types';
import { useViewport } from '../../../shell/frame/useViewport';
import { BigButton, Eyebrow, Fab, ScreenHeader, ScrollArea, useLongPress } from '../../../shell/phone/blocks';
import type { PhoneScreenProps } from '../../../shell/phone/screenProps';
import { useAppStore } from '../../../shell/store';
import { BottomSheet, Chip, Icon } from '../../../ui/kit';
import { CODEX_KINDS, codexRow, filterRows, TAG_ORDER, type CodexKind, type CodexRow } from '../model/codexRows';
import { useMobileText } from '../useMobileText';
import { EntryDetail } from './EntryDetail';

const KIND_BY_TAG: Record<string, CodexKind> = { People: 'character', Places: 'location', Items: 'item', Lore: 'lore' };

function EntryRow({ row, onOpen, onLong }: { row: CodexRow; onOpen: () => void; onLong: () => void }) {
  const long = useLongPress(onLong);
  return (
    <button type="button" className="qs-mob-cx-row qs-press" data-entry-id={row.id} {...long.handlers} onClick={() => { if (!long.consumeLong()) onOpen(); }} onContextMenu={(e) => e.preventDefault()}>
      <span className="qs-mob-cx-initial" style={{ color: row.color }}>{row.initial}</span>
      <span style={{ flex: 1, minWidth: 0 }}>
        <strong className="qs-mob-ellipsis">{row.name}</strong>
        <span className="qs-mob-muted qs-mob-ellipsis">{row.role}</span>
      </span>
      <Icon name={CODEX_KINDS[row.kind].icon} size={16} c={row.color} />
      <Icon name="chevR" size={16} c="var(--qs-muted)" />
    </button>
  );
}

export default function CodexScreen({ toast }: PhoneScreenProps) {
  const m = useMobileText();
  const projectId = useAppStore((s) => s.projects.activeProjectId);
  const viewport = useViewport();
  const split = viewport.orientation === 'landscape' && viewport.width >= 640;
  const [entries, setEntries] = useState<LocalCodexEntry[]>([]);
  const [query, setQuery] = useState('');
  const [tag, setTag] = useState<string | null>(null);
  const [selected, setSelected] = useState<string | null>(null);
  const [menuFor, setMenuFor] = useState<string | null>(null);
  const [confirmDelete, setConfirmDelete] = useState(false);
  const [creating, setCreating] = useState(false);
  const [newName, setNewName] = useState('');
  const [newTag, setNewTag] = useState('People');

  const reload = useCallback(async () => {
    if (!projectId) return setEntries([]);
    try {
      setEntries(await dbGetCodexEntries(projectId));
    } catch {
      setEntries([]);
    }
  }, [projectId]);
  useEffect(() => void reload(), [reload]);

  const rows = entries.map(codexRow);
  const shown = filterRows(rows, query, tag);
  const entry = entries.find((e) => e.id === selected) ?? null;

  const save = async (id: string, fields: Partial<LocalCodexEntry>) => {
    await dbUpdateCodexEntry(id, fields);
    await reload();
  };
  const remove = async (id: string) => {
    await dbDeleteCodexEntry(id);
    setSelected(null);
    setMenuFor(null);
    setConfirmDelete(false);
    toast(m('codexDeleted'));
    await reload();
  };
  const create = async () => {
    const name = newName.trim();
    if (!name) return;
    if (!projectId) return toast(m('planCreateNovelFirst'));
    await dbCreateCodexEntry(projectId, { type: KIND_BY_TAG[newTag], name, emoji: '', description: '', tags: [], aliases: [], linkedScenes: [], fields: {} });
    setNewName('');
    setCreating(false);
    toast(m('codexAdded'));
    await reload();
  };

  const detail = entry ? <EntryDetail key={entry.id} entry={entry} onSave={save} onDelete={remove} /> : null;
  const list = (
    <ScrollArea>
      <div className="qs-mob-cx-search">
        <Icon name="search" size={16} c="var(--qs-muted)" />
        <input className="qs-mob-input" value={query} placeholder={m('codexSearch')} onChange={(e) => setQuery(e.target.value)} aria-label={m('codexSearch')} />
        {query ? <button type="button" aria-label={m('searchClear')} onClick={() => setQuery('')}><Icon name="close" size={14} c="var(--qs-muted)" /></button> : null}
      </div>
      <div className="qs-mob-chips qs-hscroll" style={{ margin: '12px 0' }}>
        <Chip active={tag === null} onClick={() => setTag(null)}>{`${m('codexAll')} ${rows.length}`}</Chip>
        {TAG_ORDER.map((t) => <Chip key={t} active={tag === t} onClick={() => setTag(t)}>{`${t} ${rows.filter((r) => r.tag === t).length}`}</Chip>)}
      </div>
      <Eyebrow style={{ marginBottom: 8 }}>{`${tag ? tag : 'All entries'} · ${shown.length}`}</Eyebrow>
      {shown.length === 0 ? (
        <p className="qs-mob-empty">{rows.length === 0 ? m('codexNoEntries') : m('codexNoMatches')}</p>
      ) : (
        <div className="qs-mob-list">
          {shown.map((row) => <EntryRow key={row.id} row={row} onOpen={() => setSelected(row.id)} onLong={() => setMenuFor(row.id)} />)}
        </div>
      )}
      <div style={{ height: 80 }} />
    </ScrollArea>
  );

  return (
    <>
      <ScreenHeader eyebrow={m('codexTitle')} title={m('codexTitle')} />
      {split ? (
        <div className="mob-codex-split">
          <div className="mob-codex-split__list">{list}</div>
          <div className="mob-codex-split__detail qs-scroll">{detail ?? <p className="qs-mob-empty">{m('codexSelectEntry')}</p>}</div>
        </div>
      ) : (
        list
      )}
      <Fab icon="plus" label="Entry" onClick={() => setCreating(true)} />
      {!split ? (
        <BottomSheet open={entry !== null} onClose={() => setSelected(null)} maxH={0.86} title={entry?.name}>
          {detail}
        </BottomSheet>
      ) : null}
      <BottomSheet open={menuFor !== null} onClose={() => { setMenuFor(null); setConfirmDelete(false); }} title={rows.find((r) => r.id === menuFor)?.name}>
        <div className="qs-mob-sheet-actions">
          <BigButton full onClick={() => { setSelected(menuFor); setMenuFor(null); }}>Open</BigButton>
          {confirmDelete ? (
            <>
              <BigButton full primary onClick={() => menuFor && void remove(menuFor)}>{m('codexDeleteConfirm')}</BigButton>
              <BigButton full onClick={() => setConfirmDelete(false)}>{m('cancel')}</BigButton>
            </>
          ) : (
            <BigButton full icon="close" onClick={() => setConfirmDelete(true)}>{m('codexDeleteEntry')}</BigButton>
          )}
        </div>
      </BottomSheet>
      <BottomSheet open={creating} onClose={() => setCreating(false)} title={m('codexAddEntry')}>
        <label className="qs-mob-field">
          <Eyebrow>{m('codexEntryTitle')}</Eyebrow>
          <input className="qs-mob-input" value={newName} placeholder={m('codexEntryTitlePlaceholder')} onChange={(e) => setNewName(e.target.value)} onKeyDown={(e) => e.key === 'Enter' && void create()} />
        </label>
        <Eyebrow style={{ margin: '14px 0 8px' }}>{m('codexEntryType')}</Eyebrow>
        <div className="qs-mob-chips">
          {['People', 'Places', 'Items', 'Lore'].map((t) => <Chip key={t} active={t === newTag} onClick={() => setNewTag(t)}>{t}</Chip>)}
        </div>
        <div style={{ marginTop: 16 }}>
          <BigButton primary full disabled={!newName.trim()} onClick={() => void create()}>{m('codexAddEntry')}</BigButton>
        </div>
      </BottomSheet>
    </>
  );
}
