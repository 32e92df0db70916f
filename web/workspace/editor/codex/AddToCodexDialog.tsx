// "Add to Codex": a new codex entry from the selected text, linked to the
// selection with the codex mark.
import { useEffect, useState } from 'react';
import { useI18n } from '../../../i18n';
import { Button, Modal } from '../../../ui/kit';
import { ADD_TO_CODEX_TYPES, type CodexDraft } from '../core';

export interface AddToCodexDialogProps {
  /** The start values; null keeps the dialog closed. */
  draft: CodexDraft | null;
  onCancel: () => void;
  onSave: (draft: CodexDraft) => Promise<void> | void;
}

const TYPE_KEYS: Record<CodexDraft['type'], string> = {
  character: 'codex.character',
  location: 'codex.location',
  lore: 'codex.lore',
  item: 'codex.item',
};

export function AddToCodexDialog({ draft, onCancel, onSave }: AddToCodexDialogProps) {
  const { t } = useI18n();
  const [values, setValues] = useState<CodexDraft>({ name: '', type: 'character', description: '' });
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    if (draft) setValues(draft);
  }, [draft]);

  const save = async () => {
    if (!values.name.trim() || busy) return;
    setBusy(true);
    try {
      await onSave({ ...values, name: values.name.trim() });
    } finally {
      setBusy(false);
    }
  };

  return (
    <Modal isOpen={draft !== null} onClose={onCancel} title={t('editor.addToCodex')} className="add-to-codex-dialog">
      <Modal.Body>
        <label className="add-to-codex-field">
          {t('codex.name')}
          <input value={values.name} onChange={(e) => setValues({ ...values, name: e.target.value })} autoFocus />
        </label>
        <label className="add-to-codex-field">
          {t('codex.type')}
          <select value={values.type} onChange={(e) => setValues({ ...values, type: e.target.value as CodexDraft['type'] })}>
            {ADD_TO_CODEX_TYPES.map((type) => (
              <option key={type} value={type}>
                {t(TYPE_KEYS[type])}
              </option>
            ))}
          </select>
        </label>
        <label className="add-to-codex-field">
          {t('codex.description')}
          <textarea rows={4} value={values.description} onChange={(e) => setValues({ ...values, description: e.target.value })} />
        </label>
      </Modal.Body>
      <Modal.Footer>
        <Button variant="ghost" onClick={onCancel}>
          {t('common.cancel')}
        </Button>
        <Button variant="primary" disabled={!values.name.trim() || busy} onClick={() => void save()}>
          {t('common.save')}
        </Button>
      </Modal.Footer>
    </Modal>
  );
}
