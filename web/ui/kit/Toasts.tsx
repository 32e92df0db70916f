// The frame's notices: at most four on screen, each shown for 4000 ms by the store.
import { X } from 'lucide-react';
import type { Toast } from './toastTypes';
import { cx } from './cx';

export interface ToastStackProps {
  toasts: readonly Toast[];
  onDismiss: (id: string) => void;
}

export function ToastStack({ toasts, onDismiss }: ToastStackProps) {
  if (toasts.length === 0) return null;
  return (
    <div className="qs-toasts" aria-live="polite">
      {toasts.map((toast) => {
        const tone = toast.tone === 'danger' ? 'error' : toast.tone;
        return (
          <div key={toast.id} className={cx('toast', 'qs-toast', `qs-toast--${tone}`)} role={tone === 'error' ? 'alert' : 'status'}>
            <div className="qs-toast__text">
              <div className="qs-toast__title">{toast.title}</div>
              {toast.description ? <div className="qs-toast__description">{toast.description}</div> : null}
            </div>
            {toast.action ? (
              <button
                type="button"
                className="qs-toast__action"
                onClick={() => {
                  toast.action!.onClick();
                  onDismiss(toast.id);
                }}
              >
                {toast.action.label}
              </button>
            ) : null}
            <button type="button" className="qs-toast__close" aria-label="Dismiss" onClick={() => onDismiss(toast.id)}>
              <X size={14} />
            </button>
          </div>
        );
      })}
    </div>
  );
}
