// One request with the rate-limit retries: up to three attempts; 402 and an
// exhausted quota are billing refusals, other errors fail at once.
import type { Clock } from './clock';
import { BillingError, MESSAGES } from './errors';

export const MAX_ATTEMPTS = 3;
export const BASE_DELAY_MS = 500;

export interface RetryOptions {
  fetch: typeof fetch;
  clock: Clock;
  provider: string;
  signal: AbortSignal;
  onRateLimit?: (seconds: number) => void;
  /** Removed from any message a provider sends back (some echo the key they refused). */
  secret?: string;
}

interface ErrorBody {
  message: string;
  code: unknown;
}

async function readErrorBody(response: Response, secret: string | undefined): Promise<ErrorBody> {
  let message = `API Error: ${response.status}`;
  let code: unknown;
  try {
    const body = (await response.json()) as { error?: { message?: unknown; code?: unknown } };
    if (typeof body?.error?.message === 'string' && body.error.message) message = body.error.message;
    code = body?.error?.code;
  } catch {
    // Not JSON: the status makes the message.
  }
  if (secret) message = message.split(secret).join('[redacted]');
  return { message, code };
}

function retryAfterMs(response: Response, attempt: number): number {
  const seconds = Number(response.headers.get('retry-after'));
  return Number.isFinite(seconds) && seconds > 0 ? seconds * 1000 : BASE_DELAY_MS * 2 ** attempt;
}

export async function fetchWithRetry(url: string, init: RequestInit, options: RetryOptions): Promise<Response> {
  for (let attempt = 0; ; attempt += 1) {
    const response = await options.fetch(url, { ...init, signal: options.signal });
    if (response.ok) return response;
    const { message, code } = await readErrorBody(response, options.secret);
    if (response.status === 402) throw new BillingError(message, options.provider);
    if (response.status !== 429) throw new Error(message);
    if (code === 'insufficient_quota') throw new BillingError(message, options.provider);
    if (attempt === MAX_ATTEMPTS - 1) throw new Error(MESSAGES.rateLimited);
    const wait = retryAfterMs(response, attempt);
    options.onRateLimit?.(Math.ceil(wait / 1000));
    await options.clock.sleep(wait, options.signal);
  }
}
