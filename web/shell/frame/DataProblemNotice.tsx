// Stands while some of the writer's stored data could not be read: names it,
// offers Retry and the kept copy of what was stored. Lasting: there is no
// close button, it goes when the data can be read.
import { useState } from 'react';
import { useI18n } from '../../i18n';
import { saveKeptCopy } from './keptCopy';
import { retryDataProblems, useDataProblems } from './dataProblems';

export function DataProblemNotice({ onReadAgain }: { onReadAgain(): void }) {
  const { t } = useI18n();
  const problems = useDataProblems();
  const [note, setNote] = useState<string | null>(null);
  if (problems.unreadable.length === 0 && !problems.missing) return null;
  const names = (ids: string[]) => ids.map((id) => t(`crashRecovery.dataProblem.domains.${id}`)).join(', ');
  const retry = () => {
    const readable = retryDataProblems();
    setNote(readable ? null : t('crashRecovery.dataProblem.stillUnreadable'));
    // The lists the pages show are read again from what could now be read.
    onReadAgain();
  };
  const saveCopy = async () => {
    try {
      const saved = await saveKeptCopy(problems.unreadable);
      setNote(t(saved.where === 'file' ? 'crashRecovery.dataProblem.copySaved' : 'crashRecovery.dataProblem.copyDownloaded', { path: saved.path }));
    } catch {
      setNote(t('crashRecovery.dataProblem.copyFailed'));
    }
  };
  return (
    <div className="qs-notice qs-notice--danger" role="alert" data-notice="data-problem">
      <div className="qs-notice__text">
        <strong>{t('crashRecovery.dataProblem.title')}</strong>
        {problems.unreadable.length > 0 && <span>{t('crashRecovery.dataProblem.body', { names: names(problems.unreadable) })}</span>}
        {problems.notKept.length > 0 && <span>{t('crashRecovery.dataProblem.notKept', { names: names(problems.notKept) })}</span>}
        {problems.missing && <span>{t('crashRecovery.dataProblem.missing')}</span>}
        {note && <span className="qs-notice__path">{note}</span>}
      </div>
      <div className="qs-notice__actions">
        {problems.unreadable.length > 0 && (
          <button type="button" className="qs-btn qs-btn--secondary qs-btn--sm" onClick={retry}>
            {t('common.retry')}
          </button>
        )}
        {problems.unreadable.length > 0 && (
          <button type="button" className="qs-btn qs-btn--ghost qs-btn--sm" onClick={() => void saveCopy()}>
            {t('crashRecovery.dataProblem.saveCopy')}
          </button>
        )}
      </div>
    </div>
  );
}
