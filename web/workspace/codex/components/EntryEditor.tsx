// The detail panel's content: every field of one entry, its mentions, its
// deletion and the two analyses.
import { useState, type ReactNode } from 'react';
import type { LocalCodexCustomType, LocalCodexEntry } from '../../../data/functions';
import { useI18n } from '../../../i18n';
import { typeLook } from '../model/codexTypes';
import { AvatarPicker } from './AvatarPicker';
import { EntryAvatar } from './EntryAvatar';
import type { EntryEditing } from './entryEditing';
import { DescriptionRow, FieldsRow, NameRow, TagsRow, TypeRow } from './EntryRows';
import { ChipRow, EntryListField, FieldLabel } from './fields';

export function aliasPlaceholder(type: string, t: (key: string) => string): string {
  return t(type === 'character' ? 'codex.aliasesHintCharacter' : 'codex.aliasesHintOther');
}

export function EntryEditor({ entry, customTypes, edit, onDelete, onTagClick, analyses }: {
  entry: LocalCodexEntry;
  customTypes: readonly LocalCodexCustomType[];
  edit: EntryEditing;
  onDelete: () => void;
  onTagClick: (tag: string) => void;
  analyses: ReactNode;
}) {
  const { t } = useI18n();
  const [picking, setPicking] = useState(false);
  const look = typeLook(entry.type, t);
  return (
    <div className="codex-editor">
      <div className="codex-editor__head">
        <EntryAvatar entry={entry} className="codex-editor__avatar" />
        <div>
          <div className="codex-editor__name">{entry.name || '—'}</div>
          <div className="codex-editor__type">{look.label}</div>
        </div>
      </div>
      <NameRow entry={entry} edit={edit} />
      <TypeRow entry={entry} edit={edit} customTypes={customTypes} />
      <div className="codex-field codex-field--avatar">
        <FieldLabel>{t('codex.emojiLabel')}</FieldLabel>
        <button type="button" className="codex-avatar-btn" aria-haspopup="dialog" aria-expanded={picking} onClick={() => setPicking((open) => !open)}>
          <EntryAvatar entry={entry} />
          <span>{t('codex.avatarChange')}</span>
        </button>
        {picking && <AvatarPicker entry={entry} onPick={(fields) => edit.set(entry.id, fields)} onClose={() => setPicking(false)} />}
      </div>
      <DescriptionRow entry={entry} edit={edit} rows={5} />
      <TagsRow entry={entry} edit={edit} onTagClick={onTagClick} />
      <div className="codex-field">
        <FieldLabel>{t('codex.aliasesLabel')}</FieldLabel>
        <EntryListField entry={entry} edit={edit} field="aliases" label={t('codex.aliasesLabel')} placeholder={aliasPlaceholder(entry.type, t)} />
        <ChipRow items={entry.aliases ?? []} className="codex-chips--alias" />
      </div>
      <FieldsRow entry={entry} edit={edit} />
      <div className="codex-field codex-field--mentions">
        <FieldLabel>{t('codex.mentionedIn')}</FieldLabel>
        <span className="codex-mentions">{(entry.linkedScenes ?? []).length}</span>
      </div>
      <button type="button" className="qs-btn qs-btn--danger qs-btn--sm codex-delete" onClick={onDelete}>
        {t('codex.deleteEntry')}
      </button>
      {analyses}
    </div>
  );
}
