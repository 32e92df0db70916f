// The entry's text fields: each shows the list's value, changes the list while
// the writer types and has its change stored when the writer leaves it.
import { useRef, useState, type ReactNode } from 'react';
import type { LocalCodexEntry } from '../../../data/functions';
import { joinList, parseList } from '../model/list';
import type { EntryEditing } from './entryEditing';

export function FieldLabel({ children }: { children: ReactNode }) {
  return <span className="codex-field-label">{children}</span>;
}

interface TextProps {
  entry: LocalCodexEntry;
  edit: EntryEditing;
  field: 'name' | 'description' | 'emoji';
  label: string;
  placeholder?: string;
  rows?: number;
  className?: string;
}

/** A blank name is never stored: leaving the field brings the last name back. */
export function EntryTextField({ entry, edit, field, label, placeholder, rows, className }: TextProps) {
  const atFocus = useRef(entry[field]);
  const common = {
    className: `codex-input ${className ?? ''}`,
    'aria-label': label,
    placeholder,
    value: entry[field] ?? '',
    onFocus: () => (atFocus.current = entry[field]),
    onBlur: () => {
      if (field === 'name' && !entry.name.trim()) edit.typed(entry.id, { name: atFocus.current || entry.name });
      edit.left(entry.id);
    },
  };
  if (rows) {
    return <textarea {...common} rows={rows} onChange={(event) => edit.typed(entry.id, { [field]: event.target.value })} />;
  }
  return <input {...common} type="text" onChange={(event) => edit.typed(entry.id, { [field]: event.target.value })} />;
}

/**
 * Tags or name variants as one comma-separated text. While the writer is in
 * the field it keeps the text as typed (a trailing comma stays), and the list
 * takes the parsed pieces at once.
 */
export function EntryListField({ entry, edit, field, label, placeholder }: {
  entry: LocalCodexEntry;
  edit: EntryEditing;
  field: 'tags' | 'aliases';
  label: string;
  placeholder: string;
}) {
  const [draft, setDraft] = useState<string | null>(null);
  return (
    <input
      type="text"
      className="codex-input"
      aria-label={label}
      placeholder={placeholder}
      value={draft ?? joinList(entry[field])}
      onFocus={() => setDraft(joinList(entry[field]))}
      onChange={(event) => {
        setDraft(event.target.value);
        edit.typed(entry.id, { [field]: parseList(event.target.value) });
      }}
      onBlur={() => {
        setDraft(null);
        edit.left(entry.id);
      }}
    />
  );
}

export function ChipRow({ items, onClick, className = '' }: { items: readonly string[]; onClick?: (item: string) => void; className?: string }) {
  if (!items.length) return null;
  return (
    <div className={`codex-chips ${className}`}>
      {items.map((item, index) =>
        onClick ? (
          <button key={`${item}-${index}`} type="button" className="codex-chip" onClick={() => onClick(item)}>
            {item}
          </button>
        ) : (
          <span key={`${item}-${index}`} className="codex-chip">
            {item}
          </span>
        ),
      )}
    </div>
  );
}
