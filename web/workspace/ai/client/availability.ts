// Whether a request can go out at all: the runner must answer for Ollama; the
// other providers need a connection and a key. Every prompt builder asks first,
// so an unavailable provider fails with its own message, not a network error.
import type { APIClient } from './APIClient';
import { ProviderUnavailableError, type UnavailableReason } from './errors';
import { runnerReachable } from './ollama';

export interface AvailabilityOptions {
  provider?: string;
  hasApiKey?: boolean;
  online?: boolean;
  ollamaUrl?: string;
  /** Stands in for asking the runner whether it answers. */
  checkLocal?: (url: string) => Promise<boolean>;
}

export interface Availability {
  available: boolean;
  reason?: UnavailableReason;
  provider: string;
}

export function browserOnline(): boolean {
  return typeof navigator === 'undefined' || navigator.onLine !== false;
}

export async function checkAvailability(client: APIClient, options: AvailabilityOptions = {}): Promise<Availability> {
  const provider = options.provider ?? client.getCurrentProvider();
  if (provider === 'Ollama') {
    const reachable = await (options.checkLocal ?? ((url: string) => runnerReachable(url)))(options.ollamaUrl ?? client.getOllamaUrl());
    return reachable ? { available: true, provider } : { available: false, reason: 'local-unreachable', provider };
  }
  if (!(options.online ?? browserOnline())) return { available: false, reason: 'offline', provider };
  if (!(options.hasApiKey ?? client.hasApiKey())) return { available: false, reason: 'no-key', provider };
  return { available: true, provider };
}

export async function ensureAvailable(client: APIClient, options: AvailabilityOptions = {}): Promise<void> {
  const result = await checkAvailability(client, options);
  if (!result.available) throw new ProviderUnavailableError(result.reason ?? 'offline', result.provider);
}
