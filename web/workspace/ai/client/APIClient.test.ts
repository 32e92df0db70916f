import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { startAiStandIn, type AiStandIn } from '../../../tests/stand-ins/aiProviders.mjs';
import { appEvents } from '../../../data/events';
import logger from '../../../platform/logger';
import { APIClient, REQUEST_TIMEOUT_MS } from './APIClient';
import { BillingError } from './errors';
import { fakeClock, type FakeClock } from './testClock';

let standIn: AiStandIn;
beforeAll(async () => {
  standIn = await startAiStandIn();
});
afterAll(() => standIn.close());
afterEach(() => standIn.reset());

function clientFor(provider: string, clock?: FakeClock, key = 'sk-test-key') {
  const client = new APIClient({ origins: standIn.origins, productUrl: 'https://quillstead.example', clock: clock?.clock });
  client.setOllamaUrl(`${standIn.origin}/`);
  client.setProvider(provider);
  client.setApiKey(key);
  client.setModel('model-under-test');
  return client;
}

function recordEvents() {
  const seen: { name: string; payload: unknown }[] = [];
  const handler = (name: unknown, payload: unknown) => {
    if (String(name).startsWith('ai:stream:')) seen.push({ name: String(name), payload });
  };
  appEvents.on('*', handler);
  return { seen, stop: () => appEvents.off('*', handler) };
}

describe('the request each provider is sent', () => {
  const bearer = { authorization: 'Bearer sk-test-key', 'http-referer': 'https://quillstead.example', 'x-title': 'Quillstead' };
  const cases = [
    { provider: 'OpenRouter', path: '/api/v1/chat/completions', headers: bearer, absent: ['x-api-key'] },
    { provider: 'OpenAI', path: '/v1/chat/completions', headers: bearer, absent: ['x-api-key'] },
    { provider: 'Gemini', path: '/v1beta/openai/chat/completions', headers: bearer, absent: ['x-api-key'] },
    {
      provider: 'Anthropic',
      path: '/v1/messages',
      headers: { 'x-api-key': 'sk-test-key', 'anthropic-version': '2023-06-01', 'anthropic-dangerous-direct-browser-access': 'true' },
      absent: ['authorization', 'http-referer'],
    },
    { provider: 'Ollama', path: '/v1/chat/completions', headers: { authorization: 'Bearer ollama' }, absent: ['x-api-key', 'http-referer', 'x-title'] },
  ];

  it.each(cases)('$provider: path, headers and body', async ({ provider, path, headers, absent }) => {
    const pieces: string[] = [];
    const answer = await clientFor(provider).generateStreaming('Hello there', (p) => pieces.push(p), 'Be brief.');
    expect(answer).toBe('Hello from the stand-in.');
    expect(pieces.length).toBeGreaterThan(1);
    const [request] = standIn.chatRequests();
    expect(request.provider).toBe(provider);
    expect(request.path).toBe(path);
    expect(request.headers).toMatchObject({ 'content-type': 'application/json', ...headers });
    expect(request.headers['x-request-id']).toMatch(/^qs_[0-9a-z]+_[0-9a-z]{5}$/);
    for (const name of absent) expect(request.headers[name]).toBeUndefined();
    if (provider === 'Anthropic') {
      expect(request.body).toEqual({
        model: 'model-under-test',
        max_tokens: 2000,
        stream: true,
        messages: [{ role: 'user', content: 'Hello there' }],
        system: 'Be brief.',
      });
    } else {
      expect(request.body).toEqual({
        model: 'model-under-test',
        messages: [
          { role: 'system', content: 'Be brief.' },
          { role: 'user', content: 'Hello there' },
        ],
        max_tokens: 2000,
        temperature: 0.7,
        stream: true,
      });
    }
  });

  it('sends no system message or field without a system prompt', async () => {
    await clientFor('Anthropic').generateStreaming('Only this', () => {});
    await clientFor('OpenAI').generateStreaming('Only this', () => {});
    const [anthropic, openai] = standIn.chatRequests();
    expect(anthropic.body).not.toHaveProperty('system');
    expect(openai.body.messages).toEqual([{ role: 'user', content: 'Only this' }]);
  });

  it('cleans a pasted key of line breaks and invisible characters', async () => {
    await clientFor('OpenAI', undefined, '  sk-pasted\u200b\n\t').generateStreaming('x', () => {});
    expect(standIn.chatRequests()[0].headers.authorization).toBe('Bearer sk-pasted');
  });

  it('treats a placeholder key as no key and sends nothing', async () => {
    const client = clientFor('OpenAI', undefined, 'your-api-key-here');
    expect(client.hasApiKey()).toBe(false);
    await expect(client.generateStreaming('x', () => {})).rejects.toThrow('API key not configured. Please set your key in Settings → AI.');
    expect(standIn.requests).toHaveLength(0);
  });

  it('keeps the options of one call out of calls running meanwhile', async () => {
    standIn.enqueue('*', { text: 'slow answer', delayMs: 30 }, { text: 'plain answer' });
    const client = clientFor('OpenAI');
    const tuned = client.generateStreaming('tuned', () => {}, undefined, undefined, undefined, { model: 'other-model', temperature: 0.1, maxTokens: 256 });
    const plain = client.generateStreaming('plain', () => {});
    await Promise.all([tuned, plain]);
    const byPrompt = Object.fromEntries(standIn.chatRequests().map((r) => [r.body.messages.at(-1).content, r.body]));
    expect(byPrompt.tuned).toMatchObject({ model: 'other-model', temperature: 0.1, max_tokens: 256 });
    expect(byPrompt.plain).toMatchObject({ model: 'model-under-test', temperature: 0.7, max_tokens: 2000 });
    expect(client.getCurrentModel()).toBe('model-under-test');
  });
});

describe('reading the stream', () => {
  it.each(['OpenAI', 'Anthropic', 'OpenRouter'])('%s: events cut across network chunks still give their text', async (provider) => {
    const text = 'Façade — naïve “quotes” and ü, cut mid-character.';
    standIn.enqueue('*', { text, splitEvery: 3 });
    const pieces: string[] = [];
    const answer = await clientFor(provider).generateStreaming('x', (p) => pieces.push(p));
    expect(answer).toBe(text);
    expect(pieces.join('')).toBe(text);
  });

  it('stopping while text arrives resolves with the text so far and counts no failure', async () => {
    standIn.enqueue('*', { pieces: ['First part. ', 'Second part.'], delayMs: 40, holdOpen: true });
    const events = recordEvents();
    const stop = new AbortController();
    const client = clientFor('OpenAI');
    const answer = await client.generateStreaming('x', () => stop.abort(), undefined, stop.signal);
    events.stop();
    expect(answer).toBe('First part. ');
    expect(client.breaker.failureCount).toBe(0);
    expect(events.seen.map((e) => e.name)).toEqual(['ai:stream:start', 'ai:stream:done']);
  });

  it('a time-out while text arrives fails the call and counts for the breaker', async () => {
    standIn.enqueue('*', { pieces: ['Partial ', 'rest'], delayMs: 40, holdOpen: true });
    const clock = fakeClock();
    const client = clientFor('OpenAI', clock);
    const events = recordEvents();
    const call = client.generateStreaming('x', () => clock.fireTimers(REQUEST_TIMEOUT_MS));
    await expect(call).rejects.toThrow('AI stream timed out after 90s');
    events.stop();
    expect(client.breaker.failureCount).toBe(1);
    expect(events.seen.map((e) => e.name)).toEqual(['ai:stream:start', 'ai:stream:error']);
    expect(events.seen[1].payload).toMatchObject({ error: 'AI stream timed out after 90s' });
  });

  it('the events carry the request id sent in X-Request-ID and the answer length', async () => {
    const events = recordEvents();
    await clientFor('Gemini').generateStreaming('x', () => {});
    events.stop();
    const id = standIn.chatRequests()[0].headers['x-request-id'];
    expect(events.seen).toEqual([
      { name: 'ai:stream:start', payload: { correlationId: id } },
      { name: 'ai:stream:done', payload: { correlationId: id, chars: 'Hello from the stand-in.'.length } },
    ]);
  });
});

describe('rate limits, billing refusals and the breaker', () => {
  it('three 429s without retry-after wait 500 ms and 1000 ms, then fail once for the breaker', async () => {
    standIn.enqueue('*', { status: 429 }, { status: 429 }, { status: 429 });
    const clock = fakeClock();
    const told: number[] = [];
    const client = clientFor('OpenAI', clock);
    await expect(client.generateStreaming('x', () => {}, undefined, undefined, (s) => told.push(s))).rejects.toThrow(
      'Rate limit exceeded. Please wait and try again.',
    );
    expect(clock.waits).toEqual([500, 1000]);
    expect(told).toEqual([1, 1]);
    expect(standIn.chatRequests()).toHaveLength(3);
    expect(client.breaker.failureCount).toBe(1);
  });

  it('a 429 with retry-after "7" waits seven seconds, says so, and then succeeds', async () => {
    standIn.enqueue('*', { status: 429, retryAfter: '7' }, { text: 'after the wait' });
    const clock = fakeClock();
    const told: number[] = [];
    const answer = await clientFor('OpenRouter', clock).generateStreaming('x', () => {}, undefined, undefined, (s) => told.push(s));
    expect(answer).toBe('after the wait');
    expect(clock.waits).toEqual([7000]);
    expect(told).toEqual([7]);
  });

  it.each([
    { name: '402', answer: { status: 402, message: 'Insufficient credits on this key' }, message: 'Insufficient credits on this key' },
    { name: '429 insufficient_quota', answer: { status: 429, code: 'insufficient_quota', message: 'You exceeded your quota' }, message: 'You exceeded your quota' },
    { name: '402 without a JSON body', answer: { status: 402, rawBody: 'Payment Required' }, message: 'API Error: 402' },
  ])('$name is a billing refusal at once, pointing at the provider’s billing page', async ({ answer, message }) => {
    standIn.enqueue('*', answer);
    const client = clientFor('Anthropic');
    const error = await client.generateStreaming('x', () => {}).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(BillingError);
    expect(error).toMatchObject({ name: 'BillingError', message, billingUrl: 'https://console.anthropic.com/settings/billing' });
    expect(standIn.chatRequests()).toHaveLength(1);
    expect(client.breaker.failureCount).toBe(0);
  });

  it('other errors fail with the provider’s message, or the status when the body is not JSON', async () => {
    standIn.enqueue('*', { status: 400, message: 'model not found' }, { status: 503, rawBody: '<html>down</html>' });
    const client = clientFor('OpenAI');
    await expect(client.generateStreaming('x', () => {})).rejects.toThrow('model not found');
    await expect(client.generateStreaming('x', () => {})).rejects.toThrow('API Error: 503');
  });

  it('opens after three failures, refuses without a request for a minute, then lets one probe through', async () => {
    standIn.setDefault({ status: 500, message: 'boom' });
    const clock = fakeClock();
    const client = clientFor('OpenAI', clock);
    for (let i = 0; i < 3; i += 1) await expect(client.generateStreaming('x', () => {})).rejects.toThrow('boom');
    expect(client.breaker.state).toBe('open');
    await expect(client.generateStreaming('x', () => {})).rejects.toThrow('AI provider is temporarily unavailable. Please try again in a moment.');
    expect(standIn.chatRequests()).toHaveLength(3);

    clock.advance(60001);
    await expect(client.generateStreaming('x', () => {})).rejects.toThrow('boom');
    expect(standIn.chatRequests()).toHaveLength(4);
    expect(client.breaker.state).toBe('open');

    clock.advance(60001);
    standIn.setDefault({ text: 'back' });
    await expect(client.generateStreaming('x', () => {})).resolves.toBe('back');
    expect(client.breaker).toMatchObject({ state: 'closed', failureCount: 0 });
  });

  it('successes between failures keep the breaker closed', async () => {
    standIn.enqueue('*', { status: 500 }, { status: 500 }, { text: 'ok' }, { status: 500 }, { status: 500 });
    const client = clientFor('OpenAI');
    for (let i = 0; i < 5; i += 1) await client.generateStreaming('x', () => {}).catch(() => {});
    expect(client.breaker).toMatchObject({ state: 'closed', failureCount: 2 });
  });
});

describe('the key stays in the request headers', () => {
  it('is cut out of an error that echoes it, so no event or log line holds it', async () => {
    standIn.enqueue('*', { status: 401, message: 'Incorrect API key provided: sk-secret-123.' });
    logger.clear();
    logger.setLevel('debug');
    const events = recordEvents();
    const client = clientFor('OpenAI', undefined, 'sk-secret-123');
    await expect(client.generateStreaming('x', () => {})).rejects.toThrow('Incorrect API key provided: [redacted].');
    events.stop();
    expect(JSON.stringify(events.seen)).not.toContain('sk-secret-123');
    expect(JSON.stringify(logger.getLogs())).not.toContain('sk-secret-123');
    expect(JSON.stringify(client)).not.toContain('sk-secret-123');
  });
});

describe('balance and connection check', () => {
  it('reads the remaining credit where the provider tells it', async () => {
    expect(await clientFor('OpenRouter').fetchBalance()).toBe(12.5);
    expect(await clientFor('OpenAI').fetchBalance()).toBe(7.25);
    expect(await clientFor('Anthropic').fetchBalance()).toBeNull();
    expect(standIn.requests.map((r) => [r.path, r.headers.authorization])).toEqual([
      ['/api/v1/auth/key', 'Bearer sk-test-key'],
      ['/v1/dashboard/billing/credit_grants', 'Bearer sk-test-key'],
    ]);
  });

  it('says "Hi" with a one-word system prompt and fails on an empty answer', async () => {
    standIn.enqueue('*', { text: 'Hello' }, { pieces: [] });
    const client = clientFor('Anthropic');
    await expect(client.testConnection()).resolves.toBeUndefined();
    await expect(client.testConnection()).rejects.toThrow('Empty response from API');
    expect(standIn.chatRequests()[0].body).toMatchObject({ system: 'Reply with one word.', messages: [{ role: 'user', content: 'Hi' }] });
  });
});
