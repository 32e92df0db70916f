// Stands while the window's one save status is "error": what went wrong in
// the writer's words, a Retry that saves everything now, and once, the raw
// message for support.
import { useState } from 'react';
import { getPersistenceProblem } from '../../data/persistence';
import { useI18n } from '../../i18n';
import { saveEverythingNow } from './saveEverything';
import { saveProblemKey } from './saveProblem';
import { useSaveState } from './saveStatus';

export function SaveProblemNotice() {
  const { t } = useI18n();
  const state = useSaveState();
  const [busy, setBusy] = useState(false);
  if (state !== 'error') return null;
  const problem = getPersistenceProblem();
  const retry = async () => {
    setBusy(true);
    try {
      await saveEverythingNow();
    } finally {
      setBusy(false);
    }
  };
  return (
    <div className="qs-notice qs-notice--danger" role="alert" data-notice="save-problem">
      <div className="qs-notice__text">
        <strong>{t('crashRecovery.saveProblem.title')}</strong>
        <span>{t(saveProblemKey(problem))}</span>
        {problem && (
          <details className="qs-notice__detail">
            <summary>{t('crashRecovery.technicalError')}</summary>
            <code>{problem}</code>
          </details>
        )}
      </div>
      <button type="button" className="qs-btn qs-btn--secondary qs-btn--sm" disabled={busy} onClick={() => void retry()}>
        {t('common.retry')}
      </button>
    </div>
  );
}
