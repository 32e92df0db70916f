// The page's AI answers (the voice check, one suggestion per name), each
// streamed into its own slot. A failed request leaves no answer behind: the
// slot says it failed and the writer gets the notice every AI failure gets.
import { useCallback, useEffect, useRef, useState } from 'react';
import { useI18n } from '../../../i18n';
import { useAppStore } from '../../../shell/store';
import { builderClient, type StreamParams, type StreamResult } from '../../ai/prompts';
import { coalesce } from '../../ai/stream/coalesce';
import { notifyAiFailure } from '../../ai/stream/notices';

export interface AiAnswer {
  text: string;
  busy: boolean;
  /** The failure's message; the text is then empty. */
  failure: string | null;
}

export type AiRequest = (stream: Pick<StreamParams, 'onChunk' | 'signal'>) => Promise<StreamResult>;

export function useAiAnswers(projectId: string | null) {
  const { t } = useI18n();
  const [answers, setAnswers] = useState<Record<string, AiAnswer>>({});
  const running = useRef(new Map<string, AbortController>());

  // Another project's answers would answer the wrong question.
  useEffect(() => {
    const requests = running.current;
    setAnswers({});
    return () => {
      for (const controller of requests.values()) controller.abort();
      requests.clear();
    };
  }, [projectId]);

  const ask = useCallback(
    async (key: string, request: AiRequest) => {
      if (!builderClient().hasApiKey()) {
        useAppStore.getState().ui.pushToast({ tone: 'info', title: t('editor.aiNotConfigured'), description: t('editor.aiNotConfiguredBody') });
        return;
      }
      running.current.get(key)?.abort();
      const controller = new AbortController();
      running.current.set(key, controller);
      const owns = () => running.current.get(key) === controller;
      const show = (answer: AiAnswer) => setAnswers((current) => ({ ...current, [key]: answer }));
      show({ text: '', busy: true, failure: null });
      const paint = coalesce<string>((text) => owns() && show({ text, busy: true, failure: null }));
      let text = '';
      const result = await request({
        onChunk: (piece) => {
          text += piece;
          paint.push(text);
        },
        signal: controller.signal,
      });
      paint.flush();
      // Stopped, or asked again meanwhile: the newer request owns the slot.
      if (!owns()) return;
      running.current.delete(key);
      if (result.error) {
        notifyAiFailure(result.error, t);
        show({ text: '', busy: false, failure: result.error.message });
      } else show({ text: result.text, busy: false, failure: null });
    },
    [t],
  );

  return { answers, ask };
}
