// A one-time tip, on a desk with more than one monitor, that the detachable
// pages can live in windows of their own.
import { useEffect, useState } from 'react';
import { useI18n } from '../../i18n';
import { canDetach } from '../../platform/windowBridge';
import { win } from '../../platform/services';
import { Button } from '../../ui/kit';
import './windows.css';
import { isDetachable } from '../frame/pages';
import { loadAppSettings, queueAppSettingsSave } from '../settings';
import { useAppStore } from '../store';

export async function hintDue(): Promise<boolean> {
  if (!canDetach()) return false;
  const settings = await loadAppSettings();
  if (settings.detachHintDismissed) return false;
  const monitors = await win.monitorCount().catch(() => 1);
  return typeof monitors === 'number' && monitors > 1;
}

export function DetachHint() {
  const { t } = useI18n();
  const page = useAppStore((s) => s.ui.currentPage);
  const [due, setDue] = useState(false);
  useEffect(() => {
    let live = true;
    void hintDue().then((value) => live && setDue(value));
    return () => {
      live = false;
    };
  }, []);
  if (!due || !isDetachable(page)) return null;
  return (
    <div className="qs-detach-hint" role="status">
      <span>{t('editor.detachDiscoveryHint')}</span>
      <Button
        size="sm"
        variant="ghost"
        onClick={() => {
          setDue(false);
          void queueAppSettingsSave({ detachHintDismissed: true });
        }}
      >
        {t('common.gotIt')}
      </Button>
    </div>
  );
}
