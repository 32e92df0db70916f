// The labelled rows of an entry's fields, shared by the detail panel and the
// expanded view.
import type { LocalCodexCustomType, LocalCodexEntry } from '../../../data/functions';
import { useI18n } from '../../../i18n';
import type { EntryEditing } from './entryEditing';
import { ChipRow, EntryListField, EntryTextField, FieldLabel } from './fields';
import { FieldsEditor } from './FieldsEditor';
import { TypeSelect } from './TypeSelect';

interface RowProps {
  entry: LocalCodexEntry;
  edit: EntryEditing;
}

export function NameRow({ entry, edit }: RowProps) {
  const { t } = useI18n();
  return (
    <label className="codex-field">
      <FieldLabel>{t('codex.nameLabel')}</FieldLabel>
      <EntryTextField entry={entry} edit={edit} field="name" label={t('codex.nameLabel')} placeholder={t('codex.namePlaceholder')} />
    </label>
  );
}

export function TypeRow({ entry, edit, customTypes }: RowProps & { customTypes: readonly LocalCodexCustomType[] }) {
  const { t } = useI18n();
  return (
    <div className="codex-field">
      <FieldLabel>{t('codex.typeLabel')}</FieldLabel>
      <TypeSelect value={entry.type} customTypes={customTypes} onChange={(type) => edit.set(entry.id, { type })} />
    </div>
  );
}

export function DescriptionRow({ entry, edit, rows, className }: RowProps & { rows: number; className?: string }) {
  const { t } = useI18n();
  return (
    <label className="codex-field">
      <FieldLabel>{t('codex.descriptionLabel')}</FieldLabel>
      <EntryTextField entry={entry} edit={edit} field="description" label={t('codex.descriptionLabel')} placeholder={t('codex.descriptionPlaceholder')} rows={rows} className={className} />
    </label>
  );
}

export function TagsRow({ entry, edit, onTagClick }: RowProps & { onTagClick: (tag: string) => void }) {
  const { t } = useI18n();
  return (
    <div className="codex-field">
      <FieldLabel>{t('codex.tagsLabel')}</FieldLabel>
      <EntryListField entry={entry} edit={edit} field="tags" label={t('codex.tagsLabel')} placeholder={t('codex.tagsPlaceholder')} />
      <ChipRow items={entry.tags ?? []} onClick={onTagClick} />
    </div>
  );
}

export function FieldsRow({ entry, edit, className = '' }: RowProps & { className?: string }) {
  const { t } = useI18n();
  return (
    <div className={`codex-field ${className}`}>
      <FieldLabel>{t('codex.fieldsLabel')}</FieldLabel>
      <FieldsEditor entry={entry} edit={edit} />
    </div>
  );
}
