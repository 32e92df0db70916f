// The top bar's Windows menu: which pages live in windows of their own, a
// switch per page, and a way to bring them all back.
import { useRef, useState } from 'react';
import { AppWindow } from 'lucide-react';
import { useI18n } from '../../i18n';
import logger from '../../platform/logger';
import { errorText } from '../../platform/native';
import { canDetach } from '../../platform/windowBridge';
import { Button, Toggle, useDismissOnOutside } from '../../ui/kit';
import './windows.css';
import { PAGE_ICONS } from '../frame/TopBar';
import { useAppStore } from '../store';
import { DETACHED_PAGES, detachPage, reattachAllPages, reattachPage } from './detachedPages';

export function WindowsMenu() {
  const { t } = useI18n();
  const detached = useAppStore((s) => s.ui.detachedPages);
  const hasProject = useAppStore((s) => s.projects.activeProjectId !== null);
  const [open, setOpen] = useState(false);
  const ref = useRef<HTMLDivElement>(null);
  useDismissOnOutside(open, ref, setOpen);
  if (!canDetach()) return null;
  const count = DETACHED_PAGES.filter((page) => detached[page]).length;
  const toggle = (page: (typeof DETACHED_PAGES)[number], on: boolean) =>
    void (on ? detachPage(page) : reattachPage(page)).catch((error: unknown) =>
      logger.warn('Window not opened', 'Windows', { page, error: errorText(error) }),
    );
  return (
    <div className="topbar-windows" ref={ref}>
      <button type="button" className="nav-tab topbar-windows__trigger" aria-haspopup="dialog" aria-expanded={open} onClick={() => setOpen((o) => !o)}>
        <AppWindow size={16} aria-hidden="true" />
        <span className="nav-tab__label">{t('topbar.windows')}</span>
        {count > 0 && <span className="topbar-windows__badge">{count}</span>}
      </button>
      {open && (
        <div className="topbar-windows__popover" role="dialog" aria-label={t('topbar.windowsManager')}>
          <div className="topbar-windows__head">
            <strong>{t('topbar.windowsManager')}</strong>
            <span>{t('topbar.windowsOpenCount', { count })}</span>
          </div>
          {DETACHED_PAGES.map((page) => {
            const Icon = PAGE_ICONS[page];
            return (
              <div key={page} className="topbar-windows__row" data-page={page}>
                <Icon size={14} aria-hidden="true" />
                <span className="topbar-windows__label">{t(`topbar.${page}`)}</span>
                <Toggle checked={detached[page]} disabled={!hasProject} label={t(`topbar.${page}`)} onChange={(on) => toggle(page, on)} />
              </div>
            );
          })}
          <Button size="sm" variant="ghost" disabled={count === 0} onClick={() => void reattachAllPages()}>
            {t('topbar.bringAllBack')}
          </Button>
        </div>
      )}
    </div>
  );
}
