// The roots of detached windows. The window bridge work fills them in; until
// then each shows which part of the program the window holds.
import { useI18n } from '../../i18n';
import type { DetachedPageName } from './route';

export function DetachedAiPanelRoot({ label }: { label: string }) {
  return <main className="qs-detached qs-detached--ai-panel" data-window={label} />;
}

export function DetachedPageRoot({ label, page }: { label: string; page: DetachedPageName }) {
  const { t } = useI18n();
  return (
    <main className="qs-detached qs-detached--page" data-window={label} data-page={page}>
      <h1 className="qs-detached__title">{t(`topbar.${page}`)}</h1>
    </main>
  );
}
