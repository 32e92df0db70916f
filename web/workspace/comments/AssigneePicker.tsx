// The chip on a comment that shows who it is assigned to, and its menu of the
// members it can be given to.
import { useEffect, useRef, useState } from 'react';
import type { ProjectMember } from '../../account';
import { initials } from './model/display';

export interface AssigneePickerProps {
  assigneeUserId?: string;
  assignableMembers: readonly ProjectMember[];
  /** Undefined unassigns. */
  onAssign(userId: string | undefined): void;
  t: (key: string) => string;
  disabled?: boolean;
}

function roleLabel(role: string, t: (key: string) => string): string {
  const key = `editor.assigneeRoles.${role}`;
  const text = t(key);
  return text === key ? role : text;
}

export function AssigneePicker({ assigneeUserId, assignableMembers, onAssign, t, disabled }: AssigneePickerProps) {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  const assignee = assigneeUserId ? assignableMembers.find((m) => m.userId === assigneeUserId) : undefined;

  useEffect(() => {
    if (!open) return;
    const closeOutside = (event: MouseEvent) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('mousedown', closeOutside);
    return () => document.removeEventListener('mousedown', closeOutside);
  }, [open]);

  const choose = (userId: string | undefined) => {
    setOpen(false);
    onAssign(userId);
  };

  return (
    <div className="comments-assignee" ref={root}>
      <button
        type="button"
        className={`comments-assignee__chip${assignee ? ' is-assigned' : ''}`}
        aria-label={t('editor.assignComment')}
        title={t('editor.assignComment')}
        aria-haspopup="menu"
        aria-expanded={open}
        disabled={disabled}
        onClick={() => setOpen((was) => !was)}
      >
        {assignee ? (
          <>
            <span className="comments-assignee__initials" aria-hidden="true">{initials(assignee.handle)}</span>
            <span className="comments-assignee__handle">{assignee.handle}</span>
          </>
        ) : (
          <>{'+ '}{t('editor.assignComment')}</>
        )}
      </button>
      {open && (
        <div className="comments-assignee__menu" role="menu" aria-label={t('editor.assigneePickerRole')}>
          <div className="comments-assignee__title">{t('editor.assigneePickerRole')}</div>
          {assigneeUserId && (
            <button type="button" role="menuitem" onClick={() => choose(undefined)}>
              {t('editor.assigneeUnassigned')}
            </button>
          )}
          {assignableMembers.map((member) => (
            <button key={member.userId} type="button" role="menuitemradio" aria-checked={member.userId === assigneeUserId} onClick={() => choose(member.userId)}>
              <span className="comments-assignee__initials" aria-hidden="true">{initials(member.handle)}</span>
              <span className="comments-assignee__handle">{member.handle}</span>
              <span className="comments-assignee__role">{roleLabel(member.role, t)}</span>
              {member.userId === assigneeUserId && <span aria-hidden="true">{'✓'}</span>}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
