// The one runner of streamed requests of the editor page: a new request stops
// the one before it, the store knows while one streams, and what goes wrong
// is told to the writer as a notice.
import { useAppStore } from '../../../shell/store';
import { builderClient, type StreamParams, type StreamResult } from '../prompts';
import type { CallOptions } from '../client';
import { notifyAiFailure, type Translate } from './notices';

export type StreamBuilder = (params: StreamParams) => Promise<StreamResult>;

let current: AbortController | null = null;

function setStreaming(flag: boolean): void {
  useAppStore.getState().ai.setStreaming(flag);
}

export interface RunOptions {
  prompt: string;
  onChunk: (piece: string) => void;
  system?: string;
  options?: CallOptions;
  t: Translate;
  locale?: string;
}

/** Null when nothing was sent (no key); otherwise what the builder answered. */
export async function runStream(builder: StreamBuilder, run: RunOptions): Promise<StreamResult | null> {
  const { pushToast } = useAppStore.getState().ui;
  if (!builderClient().hasApiKey()) {
    pushToast({ tone: 'info', title: run.t('editor.aiNotConfigured'), description: run.t('editor.aiNotConfiguredBody') });
    return null;
  }
  current?.abort();
  const controller = new AbortController();
  current = controller;
  setStreaming(true);
  const digits = (n: number) => n.toLocaleString(run.locale);
  try {
    const result = await builder({
      prompt: run.prompt,
      context: run.system,
      onChunk: run.onChunk,
      signal: controller.signal,
      options: run.options,
      onRateLimit: (seconds) => pushToast({ tone: 'info', title: run.t('editor.rateLimitRetry', { seconds }) }),
      onTokenWarning: (estimate, window) =>
        pushToast({ tone: 'info', title: run.t('editor.largePrompt'), description: run.t('editor.largePromptBody', { estimate: digits(estimate), window: digits(window) }) }),
    });
    if (result.error) notifyAiFailure(result.error, run.t);
    return result;
  } finally {
    // A newer request took over: it clears the flag when it ends.
    if (current === controller) {
      current = null;
      setStreaming(false);
    }
  }
}

export function stopStream(): void {
  current?.abort();
  current = null;
  setStreaming(false);
}

export function streamRunning(): boolean {
  return current !== null;
}
