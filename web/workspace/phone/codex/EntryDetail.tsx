// One codex entry on the phone: each field is saved when the writer leaves it.
import { useState } from 'react';
import type { LocalCodexEntry } from '../../../data/functions/types';
import { BigButton, Eyebrow } from '../../../shell/phone/blocks';
import { useAppStore } from '../../../shell/store';
import { Chip, Icon } from '../../../ui/kit';
import { CODEX_KINDS, codexRow, fieldsFromRows } from '../model/codexRows';
import { useMobileText } from '../useMobileText';

export function EntryDetail({ entry, onSave, onDelete }: { entry: LocalCodexEntry; onSave: (id: string, fields: Partial<LocalCodexEntry>) => Promise<void>; onDelete: (id: string) => Promise<void> }) {
  const m = useMobileText();
  const row = codexRow(entry);
  const scenes = useAppStore((s) => s.projects.scenes);
  const [name, setName] = useState(entry.name);
  const [notes, setNotes] = useState(entry.description);
  const [fields, setFields] = useState<[string, string][]>(row.fields);
  const [confirm, setConfirm] = useState(false);
  const saveFields = (next: [string, string][]) => void onSave(entry.id, { fields: fieldsFromRows(next) });
  const setField = (index: number, part: 0 | 1, value: string) => setFields((list) => list.map((f, i) => (i === index ? (part === 0 ? [value, f[1]] : [f[0], value]) : f)));
  const linked = scenes.filter((s) => entry.linkedScenes.includes(s.id));
  return (
    <div className="qs-mob-cx-detail" data-testid="mobile-codex-detail">
      <div className="qs-mob-hub-row">
        <span className="qs-mob-cx-initial" style={{ color: row.color }}>{row.initial}</span>
        <Eyebrow>{CODEX_KINDS[row.kind].label}</Eyebrow>
      </div>
      <input
        className="qs-mob-input qs-mob-cx-name"
        aria-label={m('entryName')}
        value={name}
        onChange={(e) => setName(e.target.value)}
        onBlur={() => {
          const clean = name.trim();
          if (clean && clean !== entry.name) void onSave(entry.id, { name: clean });
        }}
      />
      <Eyebrow style={{ margin: '14px 0 6px' }}>{m('codexEntryContent')}</Eyebrow>
      <textarea
        className="qs-mob-input"
        rows={4}
        aria-label={m('codexEntryContent')}
        value={notes}
        placeholder={m('codexEntryContentPlaceholder')}
        onChange={(e) => setNotes(e.target.value)}
        onBlur={() => {
          if (notes !== entry.description) void onSave(entry.id, { description: notes });
        }}
      />
      <Eyebrow style={{ margin: '14px 0 6px' }}>Details</Eyebrow>
      {fields.map(([key, value], i) => (
        <div key={i} className="qs-mob-inline-form">
          <input className="qs-mob-input" placeholder="Key" value={key} onChange={(e) => setField(i, 0, e.target.value)} onBlur={() => saveFields(fields)} />
          <input className="qs-mob-input" placeholder="Value" value={value} onChange={(e) => setField(i, 1, e.target.value)} onBlur={() => saveFields(fields)} />
          <button type="button" aria-label={m('fieldRemove')} onClick={() => { const next = fields.filter((_, j) => j !== i); setFields(next); saveFields(next); }}>
            <Icon name="close" size={14} c="var(--qs-muted)" />
          </button>
        </div>
      ))}
      <button type="button" className="qs-mob-ed-add qs-press" onClick={() => setFields((list) => [...list, ['', '']])}>
        <Icon name="plus" size={14} c="var(--qs-gold2)" /> Add
      </button>
      {linked.length > 0 ? (
        <>
          <Eyebrow style={{ margin: '14px 0 6px' }}>Appears in</Eyebrow>
          <div className="qs-mob-chips">{linked.map((s) => <Chip key={s.id}>{s.title}</Chip>)}</div>
        </>
      ) : null}
      <div className="qs-mob-sheet-actions" style={{ marginTop: 18 }}>
        {confirm ? (
          <>
            <BigButton full primary onClick={() => void onDelete(entry.id)}>{m('codexDeleteConfirm')}</BigButton>
            <BigButton full onClick={() => setConfirm(false)}>{m('cancel')}</BigButton>
          </>
        ) : (
          <BigButton full icon="close" onClick={() => setConfirm(true)}>{m('codexDelete')}</BigButton>
        )}
      </div>
    </div>
  );
}
