import type { LocalProject } from '@/data/functions/types';
import { useI18n } from '@/i18n';
import type { ProjectFigures } from '../model/projectFigures';
import type { MenuEntry } from './ProjectMenu';
import { ProjectCard } from './ProjectCard';

export interface TeamContext {
  teamName: string;
  /** Cloud ids of the selected team's projects. */
  memberIds: ReadonlySet<string>;
  cloudIdOf: (projectId: string) => string | null;
  onMove: (cloudId: string, intoTeam: boolean) => void;
}

interface ProjectLibraryProps {
  projects: readonly LocalProject[];
  figures: ReadonlyMap<string, ProjectFigures>;
  activeProjectId: string | null;
  openMenuId: string | null;
  team: TeamContext | null;
  onOpenMenu: (id: string | null) => void;
  onOpen: (project: LocalProject) => void;
  onEdit: (project: LocalProject) => void;
  onDelete: (project: LocalProject) => void;
  onNew: () => void;
}

const NO_FIGURES: ProjectFigures = { words: 0, chapters: 0, progress: 0 };

export function ProjectLibrary(props: ProjectLibraryProps) {
  const { t } = useI18n();
  const { projects, figures, activeProjectId, openMenuId, team, onOpenMenu } = props;

  const entriesFor = (project: LocalProject): MenuEntry[] => {
    const entries: MenuEntry[] = [
      { key: 'open', label: t('dashboard.openProject'), onSelect: () => props.onOpen(project) },
      { key: 'edit', label: t('dashboard.editProject'), onSelect: () => props.onEdit(project) },
    ];
    const cloudId = team?.cloudIdOf(project.id);
    if (team && cloudId) {
      const inTeam = team.memberIds.has(cloudId);
      entries.push({
        key: 'team',
        label: inTeam ? t('teams.removeFromTeam') : t('teams.moveToTeam', { teamName: team.teamName }),
        onSelect: () => team.onMove(cloudId, !inTeam),
      });
    }
    entries.push({ key: 'delete', label: t('dashboard.deleteProject'), danger: true, onSelect: () => props.onDelete(project) });
    return entries;
  };

  return (
    <section className="qs-dash-library">
      <header className="qs-dash-library__head">
        <h3>{t('dashboard.yourLibrary')}</h3>
        <span className="qs-dash-library__count">{t('dashboard.activeWorlds', { count: projects.length })}</span>
      </header>
      <div className="qs-library-grid">
        {projects.map((project) => (
          <ProjectCard
            key={project.id}
            project={project}
            figures={figures.get(project.id) ?? NO_FIGURES}
            active={project.id === activeProjectId}
            menuOpen={openMenuId === project.id}
            menuEntries={entriesFor(project)}
            onOpen={() => props.onOpen(project)}
            onToggleMenu={() => onOpenMenu(openMenuId === project.id ? null : project.id)}
            onCloseMenu={() => onOpenMenu(null)}
          />
        ))}
        <button type="button" className="qs-library-new" onClick={props.onNew}>
          <span className="qs-library-new__plus" aria-hidden="true">+</span>
          <span>{t('dashboard.startNew')}</span>
        </button>
      </div>
    </section>
  );
}
