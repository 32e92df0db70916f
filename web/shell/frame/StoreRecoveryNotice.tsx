// What the native side recovered of a damaged store, and where the damaged
// file is kept; lasting until the writer dismisses it.
import { useState } from 'react';
import { useI18n } from '../../i18n';
import { dismissStoreRecovery, readStoreRecovery } from './storeRecovery';

export function StoreRecoveryNotice() {
  const { t, locale } = useI18n();
  const [recovery, setRecovery] = useState(readStoreRecovery);
  if (!recovery) return null;
  return (
    <div className="qs-notice" role="alert" data-notice="store-recovery">
      <div className="qs-notice__text">
        <strong>{t('crashRecovery.storeRecovery.title')}</strong>
        <span>
          {t('crashRecovery.storeRecovery.recovered', { count: recovery.recoveredKeys.toLocaleString(locale) })}{' '}
          {t(recovery.complete ? 'crashRecovery.storeRecovery.complete' : 'crashRecovery.storeRecovery.partial')}
        </span>
        <span className="qs-notice__path">{t('crashRecovery.storeRecovery.keptAt', { path: recovery.damagedFile })}</span>
      </div>
      <button
        type="button"
        className="qs-btn qs-btn--secondary qs-btn--sm"
        onClick={() => {
          dismissStoreRecovery();
          setRecovery(null);
        }}
      >
        {t('crashRecovery.storeRecovery.dismiss')}
      </button>
    </div>
  );
}
