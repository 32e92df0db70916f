import type { LocalProject } from '@/data/functions/types';
import { useI18n } from '@/i18n';
import { Button } from '@/ui/kit/Button';
import { useNumberFormat } from '../hooks/useNumberFormat';
import type { ProjectFigures } from '../model/projectFigures';
import { CoverArt } from './CoverArt';

interface HeroProps {
  project: LocalProject;
  figures: ProjectFigures;
  prompt: string | null;
  onContinue: () => void;
  onOverview: () => void;
  onDismissPrompt: () => void;
}

export function Hero({ project, figures, prompt, onContinue, onOverview, onDismissPrompt }: HeroProps) {
  const { t } = useI18n();
  const format = useNumberFormat();
  const words = format(figures.words);
  return (
    <section className="qs-dash-hero" data-project-id={project.id}>
      <div className="qs-dash-hero__body">
        <CoverArt className="qs-dash-hero__cover" cover={project.cover} emoji={project.emoji} />
        <div className="qs-dash-hero__info">
          <div className="qs-dash-eyebrow">{t('dashboard.continueWriting')}</div>
          <h2 className="qs-dash-hero__title">{project.title}</h2>
          <div className="qs-dash-hero__meta">
            {project.genre} · {words} {t('dashboard.words')}
          </div>
          <div className="qs-dash-hero__progress" aria-hidden="true">
            <div className="qs-dash-hero__progress-fill" style={{ width: `${figures.progress}%` }} />
          </div>
          <div className="qs-dash-hero__progress-text">
            {figures.progress}% · {words} / {format(project.goal ?? 0)}
          </div>
          <div className="qs-dash-hero__actions">
            <Button variant="primary" onClick={onContinue}>{t('dashboard.continue')}</Button>
            <Button variant="ghost" onClick={onOverview}>{t('dashboard.overview')}</Button>
          </div>
        </div>
      </div>
      {prompt && (
        <div className="qs-dash-prompt">
          <span aria-hidden="true">✦</span>
          <span className="qs-dash-prompt__text">{prompt}</span>
          <button type="button" className="qs-dash-prompt__dismiss" aria-label={t('dashboard.dailyPromptDismiss')} onClick={onDismissPrompt}>
            ✕
          </button>
        </div>
      )}
    </section>
  );
}
