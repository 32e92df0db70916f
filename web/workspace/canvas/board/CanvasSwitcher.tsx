import { useI18n } from '../../../i18n';

export function CanvasSwitcher({ onBack }: { onBack(): void }) {
  const { t } = useI18n();
  return (
    <div className="canvas-switcher">
      <button type="button" className="canvas-switcher-back" onClick={onBack}>
        {t('canvas.backToCanvases')}
      </button>
    </div>
  );
}
