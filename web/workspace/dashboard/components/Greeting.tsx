import { useI18n } from '@/i18n';
import { Button } from '@/ui/kit/Button';

export function Greeting({ name, onNew }: { name: string; onNew: () => void }) {
  const { t } = useI18n();
  return (
    <header className="qs-dash-greeting">
      <div>
        <div className="qs-dash-eyebrow">{t('dashboard.workspaceEyebrow')}</div>
        <h1 className="qs-dash-greeting__title">
          {name ? t('dashboard.welcomeNamed', { name }) : t('dashboard.welcomeAuthor')}
        </h1>
      </div>
      <Button variant="primary" onClick={onNew}>{t('dashboard.newNovel')}</Button>
    </header>
  );
}
