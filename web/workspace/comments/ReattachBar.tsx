import type { Editor } from '@tiptap/core';
import { useEditorState } from '@tiptap/react';
import { useI18n } from '../../i18n';

/** Shown while a comment waits for new text to be tied to. */
export function ReattachBar({ editor, onConfirm, onCancel }: { editor: Editor | null; onConfirm: () => void; onCancel: () => void }) {
  const { t } = useI18n();
  const hasSelection = useEditorState({ editor, selector: ({ editor: e }) => !!e && !e.state.selection.empty }) ?? false;
  return (
    <div className="comments-reattach-bar" role="status">
      <span>{t('commentsOverview.reattachInstructions')}</span>
      <button type="button" disabled={!hasSelection} onMouseDown={(e) => e.preventDefault()} onClick={onConfirm}>
        {t('commentsOverview.reattachConfirm')}
      </button>
      <button type="button" onClick={onCancel}>
        {t('commentsOverview.reattachCancel')}
      </button>
    </div>
  );
}
