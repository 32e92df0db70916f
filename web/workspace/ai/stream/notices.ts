// How AI failures reach the writer: a billing refusal with the way to add
// credit, any other failure as an error notice. A stop is not a failure.
import { callService } from '../../../platform/native';
import { useAppStore } from '../../../shell/store';
import { BillingError, isAbortError } from '../client';

export type Translate = (key: string, values?: Record<string, string | number>) => string;

/** Opens a billing page from the fixed table, and only an http(s) one. */
export function openBillingPage(url: string): void {
  if (!/^https?:\/\//i.test(url)) return;
  callService('shell', 'open', { path: url }).catch(() => {
    window.open(url, '_blank', 'noopener,noreferrer');
  });
}

export function notifyAiFailure(error: Error, t: Translate): void {
  if (isAbortError(error)) return;
  const { pushToast } = useAppStore.getState().ui;
  if (error instanceof BillingError) {
    pushToast({
      tone: 'error',
      title: t('canvas.insufficientCredits'),
      description: error.message,
      action: { label: t('canvas.addCreditsBtn'), onClick: () => openBillingPage(error.billingUrl) },
    });
    return;
  }
  pushToast({ tone: 'error', title: t('editor.aiError'), description: error.message });
}
