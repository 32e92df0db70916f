// A text area that completes "@" handles: after an "@" that starts a word it
// offers up to six members and puts "@<handle> " in place of what was typed.
import { useMemo, useRef, useState, type KeyboardEvent } from 'react';

export interface MentionMember {
  userId: string;
  email: string;
  handle: string;
  role: string;
  isYou: boolean;
}

export interface MentionInputProps {
  value: string;
  onChange(value: string): void;
  /** The members matching what follows the "@", best first. */
  suggest(query: string): MentionMember[];
  onSubmit?(): void;
  placeholder?: string;
  rows?: number;
  disabled?: boolean;
  ariaLabel?: string;
  className?: string;
}

const MAX_SUGGESTIONS = 6;
const BLUR_CLOSE_MS = 120;
const QUERY_BEFORE_CARET = /(^|[^\p{L}\p{N}._-])@([\p{L}\p{N}._:-]*)$/u;

export function mentionQueryAt(text: string, caret: number): { start: number; query: string } | null {
  const match = QUERY_BEFORE_CARET.exec(text.slice(0, caret));
  if (!match) return null;
  return { start: caret - match[2].length - 1, query: match[2] };
}

export function MentionInput({ value, onChange, suggest, onSubmit, placeholder, rows = 2, disabled, ariaLabel, className }: MentionInputProps) {
  const area = useRef<HTMLTextAreaElement>(null);
  const [caret, setCaret] = useState(0);
  const [highlight, setHighlight] = useState(0);
  const [closed, setClosed] = useState(false);
  const query = mentionQueryAt(value, caret);
  const options = useMemo(() => (query && !closed ? suggest(query.query).slice(0, MAX_SUGGESTIONS) : []), [query?.query, query?.start, closed, suggest]);

  const pick = (member: MentionMember) => {
    if (!query) return;
    const inserted = `@${member.handle} `;
    const next = value.slice(0, query.start) + inserted + value.slice(caret);
    onChange(next);
    const at = query.start + inserted.length;
    setCaret(at);
    requestAnimationFrame(() => area.current?.setSelectionRange(at, at));
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (options.length) {
      if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        event.preventDefault();
        // The active suggestion stops at either end of the list.
        setHighlight((h) => Math.max(0, Math.min(options.length - 1, h + (event.key === 'ArrowDown' ? 1 : -1))));
        return;
      }
      if (event.key === 'Enter' || event.key === 'Tab') {
        event.preventDefault();
        pick(options[Math.min(highlight, options.length - 1)]);
        return;
      }
      if (event.key === 'Escape') {
        event.preventDefault();
        setClosed(true);
        return;
      }
    }
    if (event.key === 'Enter' && !event.shiftKey && onSubmit) {
      event.preventDefault();
      onSubmit();
    }
  };

  return (
    <div className={`mention-input${className ? ` ${className}` : ''}`}>
      <textarea
        ref={area}
        value={value}
        rows={rows}
        placeholder={placeholder}
        disabled={disabled}
        aria-label={ariaLabel ?? placeholder}
        aria-autocomplete="list"
        aria-expanded={options.length > 0}
        onChange={(e) => {
          onChange(e.target.value);
          setCaret(e.target.selectionStart ?? e.target.value.length);
          setHighlight(0);
          setClosed(false);
        }}
        onSelect={(e) => setCaret(e.currentTarget.selectionStart ?? 0)}
        // Late enough for a press on a suggestion to land first.
        onBlur={() => setTimeout(() => setClosed(true), BLUR_CLOSE_MS)}
        onKeyDown={onKeyDown}
      />
      {options.length > 0 && (
        <ul className="mention-input__list" role="listbox">
          {options.map((member, i) => (
            <li key={member.userId} role="option" aria-selected={i === highlight}>
              <button type="button" onMouseDown={(e) => e.preventDefault()} onClick={() => pick(member)}>
                <span className="mention-input__handle">@{member.handle}</span>
                <span className="mention-input__kind">{member.email}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
