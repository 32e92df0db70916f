// Shown instead of closing when the last write before closing failed.
import { useRef } from 'react';
import { trapFocus } from './focusTrap';

export interface CloseFailedDialogProps {
  error: string;
  busy: boolean;
  onRetry(): void;
  onCloseAnyway(): void;
  onKeepWorking(): void;
}

export function CloseFailedDialog({ error, busy, onRetry, onCloseAnyway, onKeepWorking }: CloseFailedDialogProps) {
  const dialogRef = useRef<HTMLDivElement>(null);
  return (
    <div className="qs-modal-backdrop">
      <div
        ref={dialogRef}
        className="qs-modal close-failed"
        style={{ maxWidth: 420 }}
        role="alertdialog"
        aria-modal="true"
        aria-label="Your latest changes are not saved"
        onKeyDown={(e) => {
          if (e.key === 'Escape' && !busy) onKeepWorking();
          if (e.key === 'Tab') trapFocus(e, dialogRef.current);
        }}
      >
        <h2 className="qs-modal__title">Your latest changes are not saved</h2>
        <div className="qs-modal__body">
          <p>Quillstead could not write your latest changes, so the window was kept open. If you close it now, those changes are lost.</p>
          <pre className="close-failed__error">{error}</pre>
        </div>
        <div className="qs-modal__footer">
          <button type="button" className="qs-btn qs-btn--primary qs-btn--md" disabled={busy} onClick={onRetry} autoFocus>
            {busy ? 'Saving…' : 'Try again'}
          </button>
          <button type="button" className="qs-btn qs-btn--ghost qs-btn--md" disabled={busy} onClick={onKeepWorking}>
            Keep working
          </button>
          <button type="button" className="qs-btn qs-btn--danger qs-btn--md" disabled={busy} onClick={onCloseAnyway}>
            Close anyway
          </button>
        </div>
      </div>
    </div>
  );
}
