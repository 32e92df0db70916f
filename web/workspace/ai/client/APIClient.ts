// The window's one AI client: the chosen provider, key, model and sampling
// settings, one streamed chat request per call, the retries and the breaker.
//
// The fields are only defaults: a call may bring its own model, temperature
// and token limit, and every call works on a copy taken when it starts, so
// nothing one call (or a later setter) changes reaches a call in flight.
import { appEvents } from '../../../data/events';
import logger from '../../../platform/logger';
import { CircuitBreaker } from './circuitBreaker';
import { realClock, type Clock } from './clock';
import { MESSAGES, errorMessage, isAbortError, BillingError } from './errors';
import { fetchWithRetry } from './fetchWithRetry';
import { cleanApiKey, isUsableKey } from './keys';
import { PROVIDERS, builtProviderOrigins, defaultOllamaUrl, isProviderId, productUrl, type ProviderOrigins } from './providers';
import { buildChatRequest, type RequestSettings } from './requestShape';
import { makeRequestId } from './requestId';
import { createLineSplitter, textOfStreamLine } from './sse';
import { runnerReachable } from './ollama';

const CONTEXT = 'APIClient';
export const REQUEST_TIMEOUT_MS = 90000;

export interface CallOptions {
  model?: string;
  temperature?: number;
  maxTokens?: number;
}

export interface ClientDeps {
  origins?: ProviderOrigins;
  productUrl?: string;
  fetch?: typeof fetch;
  clock?: Clock;
}

function stripTrailingSlash(url: string): string {
  return url.endsWith('/') ? url.slice(0, -1) : url;
}

export class APIClient {
  private currentProvider = 'OpenRouter';
  private apiUrl: string;
  private ollamaBaseUrl: string;
  // A true private field: the key never shows in a copy, a log or JSON of the client.
  #apiKey = '';
  private defaultModel = 'anthropic/claude-3-haiku';
  private maxTokens = 2000;
  private temperature = 0.7;
  readonly breaker: CircuitBreaker;
  private readonly origins: ProviderOrigins;
  private readonly referrer: string;
  private readonly fetchImpl: typeof fetch;
  private readonly clock: Clock;

  constructor(deps: ClientDeps = {}) {
    this.origins = deps.origins ?? builtProviderOrigins();
    this.referrer = deps.productUrl ?? productUrl();
    this.fetchImpl = deps.fetch ?? ((...args) => globalThis.fetch(...args));
    this.clock = deps.clock ?? realClock;
    this.breaker = new CircuitBreaker(() => this.clock.now());
    this.ollamaBaseUrl = stripTrailingSlash(this.origins.Ollama || defaultOllamaUrl());
    this.apiUrl = this.chatUrlFor('OpenRouter');
  }

  getCurrentModel(): string {
    return this.defaultModel;
  }
  getCurrentProvider(): string {
    return this.currentProvider;
  }
  getOllamaUrl(): string {
    return this.ollamaBaseUrl;
  }
  getTemperature(): number {
    return this.temperature;
  }
  getMaxTokens(): number {
    return this.maxTokens;
  }
  /** Where the next request goes. */
  getApiUrl(): string {
    return this.apiUrl;
  }

  private chatUrlFor(provider: string): string {
    if (provider === 'Ollama') return `${this.ollamaBaseUrl}${PROVIDERS.Ollama.chatPath}`;
    if (!isProviderId(provider)) return this.apiUrl;
    return `${stripTrailingSlash(this.origins[provider])}${PROVIDERS[provider].chatPath}`;
  }

  /** A new runner address takes effect with the next `setProvider('Ollama')`. */
  setProvider(provider: string): void {
    this.currentProvider = provider;
    this.apiUrl = this.chatUrlFor(provider);
  }
  setApiKey(key: string): void {
    this.#apiKey = cleanApiKey(key);
  }
  setModel(model: string): void {
    this.defaultModel = model;
  }
  setTemperature(value: number): void {
    this.temperature = value;
  }
  setMaxTokens(value: number): void {
    this.maxTokens = value;
  }
  setOllamaUrl(url: string): void {
    this.ollamaBaseUrl = stripTrailingSlash(url);
  }

  hasApiKey(): boolean {
    return this.currentProvider === 'Ollama' || isUsableKey(this.#apiKey);
  }

  resetCircuitBreaker(): void {
    this.breaker.reset();
  }

  private settingsFor(options: CallOptions): RequestSettings {
    return {
      provider: this.currentProvider,
      apiUrl: this.apiUrl,
      apiKey: this.#apiKey,
      model: options.model || this.defaultModel,
      temperature: options.temperature ?? this.temperature,
      maxTokens: options.maxTokens ?? this.maxTokens,
      productUrl: this.referrer,
    };
  }

  /**
   * Sends one request and resolves with the whole answer; `onChunk` gets each
   * piece as it arrives. Stopping through `signal` resolves with the text so
   * far; the 90-second time-out, like every other failure, rejects.
   */
  async generateStreaming(
    prompt: string,
    onChunk: (piece: string) => void,
    systemPrompt?: string,
    signal?: AbortSignal,
    onRateLimit?: (seconds: number) => void,
    options: CallOptions = {},
  ): Promise<string> {
    if (!this.hasApiKey()) throw new Error(MESSAGES.noKey);
    if (this.breaker.isOpen()) throw new Error(MESSAGES.breakerOpen);
    const settings = this.settingsFor(options);
    const correlationId = makeRequestId(this.clock.now());
    logger.debug(`AI request ${correlationId} start`, CONTEXT);
    appEvents.emit('ai:stream:start', { correlationId });

    const controller = new AbortController();
    let timedOut = false;
    const stopTimer = this.clock.setTimer(() => {
      timedOut = true;
      controller.abort();
    }, REQUEST_TIMEOUT_MS);
    const onCallerAbort = () => controller.abort();
    if (signal?.aborted) controller.abort();
    else signal?.addEventListener('abort', onCallerAbort, { once: true });
    // Only the caller's stop ends quietly; the time-out is a failure.
    const failure = (error: unknown) => (timedOut ? new Error(MESSAGES.timedOut) : error);

    try {
      let answer = '';
      try {
        const request = buildChatRequest(settings, correlationId, prompt, systemPrompt);
        const response = await fetchWithRetry(
          request.url,
          { method: 'POST', headers: request.headers, body: JSON.stringify(request.body) },
          { fetch: this.fetchImpl, clock: this.clock, provider: settings.provider, signal: controller.signal, onRateLimit, secret: settings.apiKey || undefined },
        );
        if (!response.body) throw new Error(MESSAGES.noBody);
        answer = await this.readStream(response.body, settings.provider, controller.signal, onChunk);
      } catch (error) {
        throw failure(error);
      }
      // A stop while reading ends the stream with what arrived; the time-out does not.
      if (timedOut) throw new Error(MESSAGES.timedOut);
      this.breaker.recordSuccess();
      logger.debug(`AI request ${correlationId} complete (${answer.length} chars)`, CONTEXT);
      appEvents.emit('ai:stream:done', { correlationId, chars: answer.length });
      return answer;
    } catch (error) {
      if (!isAbortError(error) && !(error instanceof BillingError)) this.breaker.recordFailure();
      appEvents.emit('ai:stream:error', { correlationId, error: errorMessage(error) });
      throw error;
    } finally {
      stopTimer();
      signal?.removeEventListener('abort', onCallerAbort);
    }
  }

  private async readStream(body: ReadableStream<Uint8Array>, provider: string, signal: AbortSignal, onChunk: (piece: string) => void): Promise<string> {
    const dialect = isProviderId(provider) ? PROVIDERS[provider].dialect : 'openai';
    const reader = body.getReader();
    const decoder = new TextDecoder('utf-8');
    const lines = createLineSplitter();
    let answer = '';
    const take = (batch: string[]) => {
      for (const line of batch) {
        const piece = textOfStreamLine(line, dialect);
        if (!piece) continue;
        answer += piece;
        onChunk(piece);
      }
    };
    const cancel = () => void reader.cancel().catch(() => {});
    signal.addEventListener('abort', cancel, { once: true });
    try {
      while (!signal.aborted) {
        let chunk: ReadableStreamReadResult<Uint8Array>;
        try {
          chunk = await reader.read();
        } catch (error) {
          // Stopped while reading: what arrived is the answer (the caller decides below).
          if (signal.aborted) break;
          throw error;
        }
        if (chunk.done) break;
        take(lines.push(decoder.decode(chunk.value, { stream: true })));
      }
      if (!signal.aborted) take(lines.push(decoder.decode()).concat(lines.end()));
      return answer;
    } finally {
      signal.removeEventListener('abort', cancel);
    }
  }

  /** Resolves when the provider answers; rejects with why it did not. */
  async testConnection(): Promise<void> {
    if (this.currentProvider === 'Ollama') {
      if (!(await runnerReachable(this.ollamaBaseUrl, { fetch: this.fetchImpl, clock: this.clock }))) throw new Error(MESSAGES.runnerUnreachable);
    }
    const answer = await this.generateStreaming('Hi', () => {}, 'Reply with one word.');
    if (!answer) throw new Error(MESSAGES.emptyResponse);
  }

  /** The remaining credit where the provider tells it (OpenRouter, OpenAI), else null. */
  async fetchBalance(): Promise<number | null> {
    const where: Record<string, { path: string; read: (body: unknown) => unknown }> = {
      OpenRouter: { path: '/api/v1/auth/key', read: (b) => (b as { data?: { limit_remaining?: unknown } })?.data?.limit_remaining },
      OpenAI: { path: '/v1/dashboard/billing/credit_grants', read: (b) => (b as { total_available?: unknown })?.total_available },
    };
    const source = where[this.currentProvider];
    if (!source || !isProviderId(this.currentProvider)) return null;
    try {
      const response = await this.fetchImpl(`${stripTrailingSlash(this.origins[this.currentProvider])}${source.path}`, {
        headers: { Authorization: `Bearer ${cleanApiKey(this.#apiKey)}` },
      });
      if (!response.ok) return null;
      const value = source.read(await response.json());
      return typeof value === 'number' ? value : null;
    } catch {
      return null;
    }
  }
}
