import type { KeyboardEvent } from 'react';
import type { LocalProject } from '@/data/functions/types';
import { useI18n } from '@/i18n';
import { IconButton } from '@/ui/kit/IconButton';
import { useNumberFormat } from '../hooks/useNumberFormat';
import type { ProjectFigures } from '../model/projectFigures';
import { CoverArt } from './CoverArt';
import { ProjectMenu, type MenuEntry } from './ProjectMenu';

interface ProjectCardProps {
  project: LocalProject;
  figures: ProjectFigures;
  active: boolean;
  menuOpen: boolean;
  menuEntries: MenuEntry[];
  onOpen: () => void;
  onToggleMenu: () => void;
  onCloseMenu: () => void;
}

export function ProjectCard({ project, figures, active, menuOpen, menuEntries, onOpen, onToggleMenu, onCloseMenu }: ProjectCardProps) {
  const { t } = useI18n();
  const format = useNumberFormat();
  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    if (event.target !== event.currentTarget) return;
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      onOpen();
    }
  };
  const classes = ['qs-library-card', 'project-card', active ? 'is-active' : '', menuOpen ? 'is-menu-open' : ''].filter(Boolean).join(' ');
  return (
    <article
      className={classes}
      role="button"
      tabIndex={0}
      data-project-id={project.id}
      onClick={onOpen}
      onKeyDown={onKeyDown}
    >
      <CoverArt className="qs-library-card__cover" cover={project.cover} position={project.coverPosition}>
        {project.emoji && <span className="qs-library-card__emoji" aria-hidden="true">{project.emoji}</span>}
        <span className="qs-library-card__percent" data-testid="card-percent">{figures.progress}%</span>
      </CoverArt>
      <div className="qs-library-card__body">
        <div className="qs-library-card__title">{project.title}</div>
        <div className="qs-library-card__meta" data-testid="card-meta">
          <span data-testid="card-words">{format(figures.words)}</span> {t('dashboard.words')} · {figures.chapters} ch
        </div>
      </div>
      <div className="qs-library-card__menu" onClick={(event) => event.stopPropagation()} onKeyDown={(event) => event.stopPropagation()}>
        <IconButton
          className="menu-button"
          icon={<span aria-hidden="true">⋯</span>}
          label={t('dashboard.projectMenuLabel', { title: project.title })}
          aria-haspopup="menu"
          aria-expanded={menuOpen}
          onClick={onToggleMenu}
        />
        {menuOpen && <ProjectMenu entries={menuEntries} onClose={onCloseMenu} />}
      </div>
    </article>
  );
}
