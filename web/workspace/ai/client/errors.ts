// The failures of AI requests that callers tell apart by name.
import { billingUrlFor } from './providers';

/** The provider refused for lack of credit; `billingUrl` is where the writer adds some. */
export class BillingError extends Error {
  readonly billingUrl: string;
  constructor(message: string, provider: string) {
    super(message);
    this.name = 'BillingError';
    this.billingUrl = billingUrlFor(provider);
  }
}

export type UnavailableReason = 'offline' | 'no-key' | 'local-unreachable';

export const UNAVAILABLE_MESSAGES: Readonly<Record<UnavailableReason, string>> = {
  offline: 'AI offline — no internet connection.',
  'no-key': 'No API key set — configure it in Settings → AI.',
  'local-unreachable': 'Local model not reachable — start Ollama or check the URL in Settings.',
};

export class ProviderUnavailableError extends Error {
  readonly reason: UnavailableReason;
  readonly provider: string;
  constructor(reason: UnavailableReason, provider: string) {
    super(UNAVAILABLE_MESSAGES[reason]);
    this.name = 'ProviderUnavailableError';
    this.reason = reason;
    this.provider = provider;
  }
}

export const MESSAGES = {
  noKey: 'API key not configured. Please set your key in Settings → AI.',
  breakerOpen: 'AI provider is temporarily unavailable. Please try again in a moment.',
  timedOut: 'AI stream timed out after 90s',
  noBody: 'No response body from API',
  rateLimited: 'Rate limit exceeded. Please wait and try again.',
  emptyResponse: 'Empty response from API',
  runnerUnreachable: "Ollama not reachable — make sure it's running",
} as const;

/** The caller stopped the request; only this ends a stream quietly. */
export function isAbortError(error: unknown): boolean {
  return error instanceof Error ? error.name === 'AbortError' : (error as { name?: unknown } | null)?.name === 'AbortError';
}

export function errorMessage(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === 'string') return error;
  return String(error);
}
