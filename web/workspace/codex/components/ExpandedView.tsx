// An entry in full: a bottom sheet on phones, a dialog elsewhere.
import type { LocalCodexCustomType, LocalCodexEntry } from '../../../data/functions';
import { useI18n } from '../../../i18n';
import { BottomSheet } from '../../../ui/kit/BottomSheet';
import { Modal } from '../../../ui/kit/Modal';
import type { EntryEditing } from './entryEditing';
import { DescriptionRow, FieldsRow, NameRow, TagsRow, TypeRow } from './EntryRows';
import { EntryTextField, FieldLabel } from './fields';

const SHEET_MAX_HEIGHT = 0.92;

/** A phone: narrower than 768 px, or narrower than 960 px and lower than 500 px. */
export function isPhoneSized(width: number, height: number): boolean {
  return width < 768 || (width < 960 && height < 500);
}

export function ExpandedView({ entry, customTypes, edit, phone, onTagClick, onEditInEditor, onClose }: {
  entry: LocalCodexEntry;
  customTypes: readonly LocalCodexCustomType[];
  edit: EntryEditing;
  phone: boolean;
  onTagClick: (tag: string) => void;
  onEditInEditor: () => void;
  onClose: () => void;
}) {
  const { t } = useI18n();
  const content = (
    <div className="codex-expanded">
      <NameRow entry={entry} edit={edit} />
      <TypeRow entry={entry} edit={edit} customTypes={customTypes} />
      <label className="codex-field">
        <FieldLabel>{t('codex.emojiLabel')}</FieldLabel>
        <EntryTextField entry={entry} edit={edit} field="emoji" label={t('codex.emojiLabel')} placeholder={t('codex.emojiPlaceholder')} />
      </label>
      <DescriptionRow entry={entry} edit={edit} rows={10} className="codex-expanded__description" />
      <TagsRow entry={entry} edit={edit} onTagClick={onTagClick} />
      <FieldsRow entry={entry} edit={edit} className="codex-expanded__fields" />
      <div className="codex-expanded__actions">
        <button type="button" className="qs-btn qs-btn--secondary qs-btn--md" onClick={onEditInEditor}>
          ✎ {t('codex.openInEditor')}
        </button>
        <button type="button" className="qs-btn qs-btn--ghost qs-btn--md" onClick={onClose}>
          {t('common.close')}
        </button>
      </div>
    </div>
  );
  if (phone) {
    return (
      <BottomSheet open onClose={onClose} title={`${entry.emoji} ${entry.name}`} maxH={SHEET_MAX_HEIGHT}>
        {content}
      </BottomSheet>
    );
  }
  return (
    <Modal isOpen onClose={onClose} title={entry.name || '—'} className="codex-expanded-dialog">
      <Modal.Body>{content}</Modal.Body>
    </Modal>
  );
}
