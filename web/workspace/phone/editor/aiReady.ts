import type { AiSlice } from '../../../shell/store/types';

/** The phone's AI needs a connected provider and, except for a local runner, a key. */
export function aiReady(ai: Pick<AiSlice, 'provider' | 'connected' | 'apiKey'>): boolean {
  if (!ai.connected) return false;
  return ai.provider === 'Ollama' || ai.apiKey.trim() !== '';
}
