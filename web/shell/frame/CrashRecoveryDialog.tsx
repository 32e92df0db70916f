// Offered at start when the last save failed. The wording promises only what
// the buttons do: Keep writes this start's loaded data back for the affected
// domains (it cannot bring back changes that never reached storage), and
// Discard only dismisses the notice.
import { useRef, useState } from 'react';
import type { PersistenceJournal } from '../../data/persistence';
import { useI18n } from '../../i18n';
import { trapFocus } from './focusTrap';

export interface CrashRecoveryDialogProps {
  journal: PersistenceJournal;
  onKeep(): Promise<unknown>;
  onDiscard(): void;
  onClose(): void;
}

type View = 'first' | 'details' | 'confirm';

export function CrashRecoveryDialog({ journal, onKeep, onDiscard, onClose }: CrashRecoveryDialogProps) {
  const { t } = useI18n();
  const [view, setView] = useState<View>('first');
  const [recovering, setRecovering] = useState(false);
  const dialogRef = useRef<HTMLDivElement>(null);
  const started = new Date(journal.startedAt);
  const when = Number.isNaN(started.getTime()) ? journal.startedAt : started.toLocaleString();

  const keep = async () => {
    setRecovering(true);
    try {
      await onKeep();
    } finally {
      setRecovering(false);
      onClose();
    }
  };

  const keepButton = (
    <button type="button" className="qs-btn qs-btn--primary qs-btn--md" disabled={recovering} onClick={keep}>
      {recovering ? t('crashRecovery.recovering') : t('crashRecovery.keep')}
    </button>
  );
  const discardButton = (
    <button type="button" className="qs-btn qs-btn--danger qs-btn--md" disabled={recovering} onClick={() => setView('confirm')}>
      {t('crashRecovery.discard')}
    </button>
  );

  return (
    <div className="qs-modal-backdrop" onMouseDown={(e) => e.target === e.currentTarget && !recovering && onClose()}>
      <div
        ref={dialogRef}
        className="qs-modal crash-recovery"
        style={{ maxWidth: 420 }}
        role="dialog"
        aria-modal="true"
        aria-label={t('crashRecovery.title')}
        onKeyDown={(e) => {
          if (e.key === 'Escape' && !recovering) onClose();
          if (e.key === 'Tab') trapFocus(e, dialogRef.current);
        }}
      >
        <h2 className="qs-modal__title">{t('crashRecovery.title')}</h2>
        <div className="qs-modal__body">
          {view === 'first' && (
            <>
              <p>
                {t('crashRecovery.detected')} <strong>{when}</strong>.
              </p>
              <p>{t('crashRecovery.preserved')}</p>
              <p className="muted">{t('crashRecovery.saveInterruptedHint')}</p>
            </>
          )}
          {view === 'details' && (
            <>
              <h3>{t('crashRecovery.affectedDomains')}</h3>
              <p className="crash-recovery__domains">{journal.domains.length ? journal.domains.join(', ') : t('crashRecovery.none')}</p>
              {journal.error && (
                <>
                  <h3>{t('crashRecovery.technicalError')}</h3>
                  <pre className="crash-recovery__error">{journal.error}</pre>
                </>
              )}
            </>
          )}
          {view === 'confirm' && <p>{t('crashRecovery.confirmDiscard')}</p>}
        </div>
        <div className="qs-modal__footer">
          {view === 'first' && (
            <>
              {keepButton}
              <button type="button" className="qs-btn qs-btn--secondary qs-btn--md" onClick={() => setView('details')}>
                {t('crashRecovery.viewDetails')}
              </button>
              {discardButton}
            </>
          )}
          {view === 'details' && (
            <>
              {keepButton}
              <button type="button" className="qs-btn qs-btn--secondary qs-btn--md" onClick={() => setView('first')}>
                {t('crashRecovery.back')}
              </button>
              {discardButton}
            </>
          )}
          {view === 'confirm' && (
            <>
              <button
                type="button"
                className="qs-btn qs-btn--danger qs-btn--md"
                onClick={() => {
                  onDiscard();
                  onClose();
                }}
              >
                {t('crashRecovery.yesDiscard')}
              </button>
              <button type="button" className="qs-btn qs-btn--ghost qs-btn--md" onClick={() => setView('first')}>
                {t('crashRecovery.cancel')}
              </button>
            </>
          )}
        </div>
      </div>
    </div>
  );
}
