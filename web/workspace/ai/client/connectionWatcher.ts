// Keeps the store's `connected` flag true to whether the provider answers:
// once at start, on every "online" event, and whenever the key or the provider
// changes. Never throws; any failure reports "not connected".
import { isDesktop } from '../../../platform/native';
import logger from '../../../platform/logger';
import { useAppStore } from '../../../shell/store';
import type { APIClient } from './APIClient';
import { browserOnline } from './availability';
import type { Clock } from './clock';
import { realClock } from './clock';
import { cleanApiKey, isUsableKey } from './keys';
import { runnerReachable, startRunner } from './ollama';
import { defaultOllamaUrl } from './providers';

export const RUNNER_START_WAIT_MS = 2500;

export interface WatcherDeps {
  client: APIClient;
  clock?: Clock;
  online?: () => boolean;
  reachable?: (url: string) => Promise<boolean>;
  startRunner?: () => Promise<boolean>;
  inShell?: () => boolean;
}

/** One check; resolves with the flag it found. */
export async function checkConnection(deps: WatcherDeps): Promise<boolean> {
  const { provider, model, apiKey, ollamaUrl, ollamaAutostart } = useAppStore.getState().ai;
  const { client } = deps;
  try {
    if (provider === 'Ollama') {
      const url = ollamaUrl || defaultOllamaUrl();
      const reachable = deps.reachable ?? ((u: string) => runnerReachable(u));
      client.setOllamaUrl(url);
      client.setProvider('Ollama');
      if (ollamaAutostart && (deps.inShell ?? isDesktop)() && !(await reachable(url))) {
        await (deps.startRunner ?? startRunner)();
        await (deps.clock ?? realClock).sleep(RUNNER_START_WAIT_MS);
      }
      return await reachable(url);
    }
    if (!isUsableKey(cleanApiKey(apiKey))) return false;
    if (!(deps.online ?? browserOnline)()) return false;
    client.setProvider(provider);
    client.setApiKey(apiKey);
    client.setModel(model);
    client.resetCircuitBreaker();
    await client.testConnection();
    return true;
  } catch (error) {
    logger.info(`AI connection check failed: ${error instanceof Error ? error.message : String(error)}`, 'APIClient');
    return false;
  }
}

export function startConnectionWatcher(deps: WatcherDeps): () => void {
  let latest = 0;
  let stopped = false;
  const run = () => {
    const mine = ++latest;
    void checkConnection(deps).then((connected) => {
      // A slower, older check must not overwrite a newer one.
      if (!stopped && mine === latest) useAppStore.getState().ai.setConnected(connected);
    });
  };
  const stopFirst = (deps.clock ?? realClock).setTimer(run, 0);
  window.addEventListener('online', run);
  const unsubscribe = useAppStore.subscribe((state, previous) => {
    if (state.ai.apiKey !== previous.ai.apiKey || state.ai.provider !== previous.ai.provider) run();
  });
  return () => {
    stopped = true;
    stopFirst();
    window.removeEventListener('online', run);
    unsubscribe();
  };
}
