// The overlay shown while the bootstrap runs, or its failure with Retry.
import { useI18n } from '../../i18n';
import { bootstrapProgress, LISTED_STEPS, rowState, stepLabelKey, type BootstrapState } from './steps';

export interface BootstrapScreenProps {
  state: BootstrapState;
  step: string;
  timings: Partial<Record<string, number>>;
  error: string | null;
  onRetry(): void;
}

export function BootstrapLogo({ progress }: { progress: number }) {
  const height = 64 * progress;
  return (
    <svg className="bootstrap-logo" width={320} height={64} viewBox="0 0 320 64" role="img" aria-label="Quillstead">
      <defs>
        <clipPath id="qs-logo-fill">
          <rect x={0} y={64 * (1 - progress)} width={320} height={height} />
        </clipPath>
      </defs>
      <text className="bootstrap-logo__base" x={160} y={46} textAnchor="middle">
        Quillstead
      </text>
      <text className="bootstrap-logo__fill" x={160} y={46} textAnchor="middle" clipPath="url(#qs-logo-fill)">
        Quillstead
      </text>
    </svg>
  );
}

export function BootstrapScreen({ state, step, timings, error, onRetry }: BootstrapScreenProps) {
  const { t } = useI18n();
  if (state === 'error') {
    return (
      <div className="bootstrap-error" role="alert" aria-live="assertive">
        <p>{t('bootstrap.failed')}</p>
        {error && <p className="bootstrap-error__detail">{error}</p>}
        <button type="button" className="qs-btn qs-btn--primary qs-btn--md" onClick={onRetry}>
          {t('common.retry')}
        </button>
      </div>
    );
  }
  return (
    <div className="bootstrap-loading" role="status" aria-live="polite" aria-label={t('bootstrap.loadingApp')}>
      <BootstrapLogo progress={bootstrapProgress(step)} />
      <p className="bootstrap-loading__label">{t(stepLabelKey(step))}</p>
      <ul className="bootstrap-loading__steps" aria-hidden="true">
        {LISTED_STEPS.map((row) => {
          const rs = rowState(row, step);
          const ms = timings[row];
          return (
            <li key={row} className={`bootstrap-step${rs === 'done' ? ' bootstrap-step--done' : ''}${rs === 'active' ? ' bootstrap-step--active' : ''}`}>
              <span className="bootstrap-step__dot" />
              <span className="bootstrap-step__name">{t(stepLabelKey(row))}</span>
              {ms !== undefined && <span className="bootstrap-step__timing">{ms}ms</span>}
            </li>
          );
        })}
      </ul>
    </div>
  );
}
