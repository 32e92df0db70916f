// The window's one save status (the editor's own joined with every other
// write); "Save failed — retry?" is a button that saves everything now.
import { useI18n } from '../../../i18n';
import { saveNowAndTell } from '../../../shell/frame/saveToast';
import type { EditorSaveStatus } from '../core';

const STATUS_SYMBOL: Record<EditorSaveStatus, string> = { saved: '✓', saving: '⟳', error: '✕', dirty: '●' };
const STATUS_KEY: Record<EditorSaveStatus, string> = {
  saved: 'editor.saved',
  saving: 'editor.saving',
  error: 'editor.saveFailed',
  dirty: 'editor.unsaved',
};

export function SaveStatusLabel({ status }: { status: EditorSaveStatus }) {
  const { t } = useI18n();
  const text = `${STATUS_SYMBOL[status]} ${t(STATUS_KEY[status])}`;
  if (status === 'error') {
    return (
      <button type="button" className={`editor-save-status is-${status}`} data-status={status} onClick={() => void saveNowAndTell(t)}>
        {text}
      </button>
    );
  }
  return (
    <span className={`editor-save-status is-${status}`} role="status" data-status={status}>
      {text}
    </span>
  );
}
