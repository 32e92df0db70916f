// The line style of connections on the canvas; the canvas hears the change at once.
import { useI18n } from '../../../i18n';
import { EDGE_TYPES } from '../model';
import { usePageSettings } from '../pageSettings';
import { SettingsBlock } from '../SettingsBlock';

export function CanvasLines() {
  const { t } = useI18n();
  const { settings, change } = usePageSettings();
  // No button is marked until the stored type is known, rather than one that then jumps.
  const current = settings?.canvasEdgeType ?? null;
  const choose = async (value: string) => {
    await change({ canvasEdgeType: value }, 'now');
    window.dispatchEvent(new CustomEvent('canvasEdgeTypeChanged', { detail: value }));
  };
  return (
    <SettingsBlock title={t('settings.canvasTitle')} description={t('settings.canvasEdgeDesc')} className="settings-canvas">
      <div className="toggle settings-edge-types" role="group" aria-label={t('settings.canvasTitle')}>
        {EDGE_TYPES.map(({ value, labelKey }) => (
          <button key={value} type="button" className={current === value ? 'active' : undefined} aria-pressed={current === value} disabled={current === null} onClick={() => void choose(value)}>
            {t(labelKey)}
          </button>
        ))}
      </div>
    </SettingsBlock>
  );
}
