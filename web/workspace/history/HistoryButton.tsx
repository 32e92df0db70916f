import { useI18n } from '../../i18n';
import { Icon } from '../../ui/kit';

/** The toolbar's way into the scene history. */
export function HistoryButton({ onOpen, disabled }: { onOpen: () => void; disabled?: boolean }) {
  const { t } = useI18n();
  return (
    <button type="button" className="toolbar-btn" aria-label={t('editor.historyTooltip')} title={t('editor.historyTooltip')} disabled={disabled} onClick={onOpen}>
      <Icon name="clock" size={16} />
    </button>
  );
}
