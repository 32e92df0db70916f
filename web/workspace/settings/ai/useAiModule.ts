// The AI module's page state and its checks: the connection status line, the
// runner's models, and what choosing a provider, checking, pulling and
// pointing the runner elsewhere do to the store and the window's client.
import { useCallback, useRef, useState } from 'react';
import { apiClient, BillingError, errorMessage, modelsFor, pullModel, startRunner } from '../../ai/client';
import { fetchRunnerModels } from '../../ai/client/ollama';
import { defaultOllamaUrl } from '../../ai/client/providers';
import { useAppStore } from '../../../shell/store';
import { saveAiPreferences, saveRunnerPreferences } from './aiSave';
import { openExternalPage } from './links';

export const RUNNER_START_WAIT_MS = 2500;

type Translate = (key: string, values?: Record<string, string | number>) => string;

export type StatusTone = 'ok' | 'bad' | 'busy';
export interface ConnectionStatus {
  text: string;
  tone: StatusTone;
}

const ai = () => useAppStore.getState().ai;
const toast = (...args: Parameters<ReturnType<typeof useAppStore.getState>['ui']['pushToast']>) => useAppStore.getState().ui.pushToast(...args);
const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** The model list's first entry when the current model is not on it; the client follows either way. */
function keepModelWithin(models: readonly string[]): void {
  const { model, setModel } = ai();
  if (models.length > 0 && !models.includes(model)) {
    setModel(models[0]);
    apiClient.setModel(models[0]);
    void saveAiPreferences();
  } else {
    apiClient.setModel(model);
  }
}

export function useAiModule(t: Translate) {
  const [status, setStatus] = useState<ConnectionStatus>(() =>
    ai().connected ? { text: t('settings.connected'), tone: 'ok' } : { text: t('settings.connectionFailed'), tone: 'bad' },
  );
  const [checking, setChecking] = useState(false);
  const [balance, setBalance] = useState<number | null>(null);
  const [runnerModels, setRunnerModels] = useState<string[]>([]);
  const [runnerUrl, setRunnerUrlState] = useState(() => ai().ollamaUrl || defaultOllamaUrl());
  const latestUrl = useRef(runnerUrl);
  latestUrl.current = runnerUrl;

  const runnerCheck = useCallback(
    async (address: string = latestUrl.current) => {
      setChecking(true);
      setStatus({ text: t('settings.checking'), tone: 'busy' });
      try {
        let list: string[] | null = await fetchRunnerModels(address).catch(() => null);
        if (list === null) {
          setStatus({ text: t('settings.ollamaLaunching'), tone: 'busy' });
          if (await startRunner()) {
            await wait(RUNNER_START_WAIT_MS);
            list = await fetchRunnerModels(address).catch(() => null);
          }
        }
        if (list === null) {
          setRunnerModels([]);
          ai().setConnected(false);
          const message = t('settings.ollamaNotRunning');
          setStatus({ text: message, tone: 'bad' });
          toast({ tone: 'error', title: message.replace(/^✗\s*/, '') });
          return;
        }
        setRunnerModels(list);
        ai().setConnected(true);
        setStatus({ text: t('settings.connected'), tone: 'ok' });
        toast({ tone: 'success', title: t('settings.connected') });
        keepModelWithin(list);
      } finally {
        setChecking(false);
      }
    },
    [t],
  );

  const checkConnection = useCallback(async () => {
    const { provider, apiKey, model, setConnected } = ai();
    setChecking(true);
    setStatus({ text: t('settings.checking'), tone: 'busy' });
    setBalance(null);
    apiClient.setProvider(provider);
    apiClient.setApiKey(apiKey);
    apiClient.setModel(model);
    apiClient.resetCircuitBreaker();
    try {
      await apiClient.testConnection();
      setConnected(true);
      setStatus({ text: t('settings.connected'), tone: 'ok' });
      toast({ tone: 'success', title: t('settings.connected') });
      const credit = await apiClient.fetchBalance();
      if (typeof credit === 'number') setBalance(credit);
    } catch (error) {
      setConnected(false);
      const message = errorMessage(error);
      if (error instanceof BillingError) {
        setStatus({ text: `✗ ${message}`, tone: 'bad' });
        toast({
          tone: 'error',
          title: t('settings.connectionFailed'),
          description: message,
          action: { label: t('canvas.addCreditsBtn'), onClick: () => openExternalPage(error.billingUrl) },
        });
      } else {
        setStatus({ text: `✗ ${t('settings.connectionFailed')}: ${message}`, tone: 'bad' });
        toast({ tone: 'error', title: t('settings.connectionFailed'), description: message });
      }
    } finally {
      setChecking(false);
    }
  }, [t]);

  const chooseProvider = useCallback(
    (provider: string) => {
      ai().setProvider(provider);
      if (provider === 'Ollama') {
        apiClient.setOllamaUrl(latestUrl.current);
        apiClient.setProvider('Ollama');
        void saveAiPreferences();
        void runnerCheck();
        return;
      }
      apiClient.setProvider(provider);
      apiClient.setApiKey(ai().apiKeys[provider] ?? '');
      keepModelWithin(modelsFor(provider));
      void saveAiPreferences();
    },
    [runnerCheck],
  );

  const pull = useCallback(
    async (model: string) => {
      setChecking(true);
      setStatus({ text: t('settings.localLlmPulling', { model }), tone: 'busy' });
      const pulled = await pullModel(model);
      setChecking(false);
      if (!pulled) {
        toast({ tone: 'error', title: t('settings.localLlmPullFailed') });
        setStatus({ text: t('settings.localLlmPullFailed'), tone: 'bad' });
        return;
      }
      toast({ tone: 'success', title: t('settings.localLlmPullDone', { model }) });
      await runnerCheck();
    },
    [runnerCheck, t],
  );

  const setRunnerUrl = useCallback((url: string) => {
    setRunnerUrlState(url);
    ai().setOllamaUrl(url);
    apiClient.setOllamaUrl(url);
    apiClient.setProvider('Ollama');
    void saveRunnerPreferences({ ollamaUrl: url });
  }, []);

  return { status, checking, balance, runnerModels, runnerUrl, runnerCheck, checkConnection, chooseProvider, pull, setRunnerUrl };
}

export type AiModuleState = ReturnType<typeof useAiModule>;
