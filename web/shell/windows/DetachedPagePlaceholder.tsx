// What a page shows in the main window while it lives in a window of its own.
import { useI18n } from '../../i18n';
import { Button } from '../../ui/kit';
import type { DetachablePage } from '../settings';
import { useDetachedPage } from './detachedPages';

export function DetachedPagePlaceholder({ page, pageLabel }: { page: DetachablePage; pageLabel: string }) {
  const { t } = useI18n();
  const { reattach } = useDetachedPage(page);
  return (
    <div className="qs-empty-state qs-detached-placeholder" data-page={page}>
      <p className="qs-empty-state__body">{t('editor.pageInSeparateWindow', { page: pageLabel })}</p>
      <Button size="sm" variant="secondary" onClick={() => void reattach()}>
        {t('editor.bringBack')}
      </Button>
    </div>
  );
}
