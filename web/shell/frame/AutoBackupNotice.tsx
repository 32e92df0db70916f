// Stands while the last automatic backup could not be written: the writer's
// work is saved, but the copy in the backups folder is not there. It goes
// when the next automatic backup is written, or when the writer dismisses it.
import { useSyncExternalStore } from 'react';
import { dismissAutoBackupProblem, getAutoBackupProblem, subscribeAutoBackupProblem } from '../../data/persistence';
import { useI18n } from '../../i18n';

export function AutoBackupNotice() {
  const { t } = useI18n();
  const problem = useSyncExternalStore(subscribeAutoBackupProblem, getAutoBackupProblem);
  if (!problem) return null;
  return (
    <div className="qs-notice qs-notice--danger" role="alert" data-notice="auto-backup">
      <div className="qs-notice__text">
        <strong>{t('crashRecovery.autoBackup.title')}</strong>
        <span>{t('crashRecovery.autoBackup.body')}</span>
        <details className="qs-notice__detail">
          <summary>{t('crashRecovery.technicalError')}</summary>
          <code>{problem.message}</code>
        </details>
      </div>
      <button type="button" className="qs-btn qs-btn--secondary qs-btn--sm" onClick={dismissAutoBackupProblem}>
        {t('crashRecovery.autoBackup.dismiss')}
      </button>
    </div>
  );
}
