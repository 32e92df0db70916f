// What a page shows until its own code is in place.
import { useI18n } from '../../i18n';
import { useAppStore } from '../store';
import type { PageId } from './pages';

export function PagePlaceholder({ page }: { page: PageId }) {
  const { t } = useI18n();
  const project = useAppStore((s) => s.projects.projects.find((p) => p.id === s.projects.activeProjectId) ?? null);
  const scene = useAppStore((s) => s.projects.scenes.find((x) => x.id === s.projects.activeSceneId) ?? null);
  return (
    <div className="qs-empty-state qs-page-placeholder" data-page={page}>
      <h2 className="qs-empty-state__title">{t(`topbar.${page}`)}</h2>
      {project && <p className="qs-empty-state__body qs-page-placeholder__project">{project.title}</p>}
      {page === 'editor' && scene && <p className="qs-empty-state__body qs-page-placeholder__scene">{scene.title}</p>}
    </div>
  );
}
