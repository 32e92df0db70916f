export type ToastTone = 'info' | 'success' | 'warning' | 'error' | 'danger';

/** A short notice at the window's edge; an action gives it one button. */
export interface Toast {
  id: string;
  tone: ToastTone;
  title: string;
  description?: string;
  action?: { label: string; onClick: () => void };
}
