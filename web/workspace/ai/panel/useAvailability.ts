// The banner's availability check: again whenever the provider, the key or
// the runner address changes, and on the window's online and offline events.
import { useEffect } from 'react';
import { useAppStore } from '../../../shell/store';
import { checkAvailability } from '../client';
import { cleanApiKey, isUsableKey } from '../client/keys';
import { builderClient } from '../prompts';
import { setPanel } from './panelStore';

export function useAvailability(): void {
  const provider = useAppStore((s) => s.ai.provider);
  const apiKey = useAppStore((s) => s.ai.apiKey);
  const ollamaUrl = useAppStore((s) => s.ai.ollamaUrl);
  useEffect(() => {
    let latest = 0;
    const check = () => {
      const mine = ++latest;
      void checkAvailability(builderClient(), { provider, hasApiKey: provider === 'Ollama' || isUsableKey(cleanApiKey(apiKey)), ollamaUrl: ollamaUrl || undefined }).then((availability) => {
        if (mine === latest) setPanel({ availability });
      });
    };
    check();
    window.addEventListener('online', check);
    window.addEventListener('offline', check);
    return () => {
      latest = -1;
      window.removeEventListener('online', check);
      window.removeEventListener('offline', check);
    };
  }, [provider, apiKey, ollamaUrl]);
}
