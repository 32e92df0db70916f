// The store's last four toasts; each leaves by itself (the store's timer),
// by its close button, its action, or a swipe to the left on touch screens.
import { useRef } from 'react';
import { useAppStore } from '../store';

export const MAX_TOASTS_SHOWN = 4;
const SWIPE_REMOVE_PX = 60;

export function ToastHost() {
  const toasts = useAppStore((s) => s.ui.toasts);
  const remove = (id: string) => useAppStore.getState().ui.removeToast(id);
  return (
    <div className="toast-host" role="status" aria-live="polite" aria-relevant="additions">
      {toasts.slice(-MAX_TOASTS_SHOWN).map((toast) => (
        <ToastItem key={toast.id} toast={toast} onRemove={() => remove(toast.id)} />
      ))}
    </div>
  );
}

interface ToastView {
  id: string;
  tone: string;
  title: string;
  description?: string;
  action?: { label: string; onClick: () => void };
}

function ToastItem({ toast, onRemove }: { toast: ToastView; onRemove(): void }) {
  const startX = useRef<number | null>(null);
  const alarming = toast.tone === 'error' || toast.tone === 'danger';
  return (
    <div
      className={`toast ${toast.tone}`}
      role={alarming ? 'alert' : undefined}
      onTouchStart={(e) => (startX.current = e.touches[0]?.clientX ?? null)}
      onTouchEnd={(e) => {
        const endX = e.changedTouches[0]?.clientX;
        if (startX.current !== null && endX !== undefined && startX.current - endX >= SWIPE_REMOVE_PX) onRemove();
        startX.current = null;
      }}
    >
      <div className="toast-body">
        <strong className="toast-title">{toast.title}</strong>
        {toast.description && <span className="toast-description">{toast.description}</span>}
      </div>
      {toast.action && (
        <button
          type="button"
          className="toast-action-btn"
          onClick={() => {
            toast.action?.onClick();
            onRemove();
          }}
        >
          {toast.action.label}
        </button>
      )}
      <button type="button" className="toast-close" aria-label="Close notification" onClick={onRemove}>
        ×
      </button>
    </div>
  );
}
