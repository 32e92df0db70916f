import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { startAiStandIn, type AiStandIn } from '../../../tests/stand-ins/aiProviders.mjs';
import { installFakeHost, removeFakeHost } from '../../../platform/testing/fakeNativeHost';
import { useAppStore } from '../../../shell/store';
import { APIClient } from './APIClient';
import { checkAvailability, ensureAvailable } from './availability';
import { checkConnection } from './connectionWatcher';
import { ProviderUnavailableError } from './errors';
import { pullModel, runnerModelList, runnerReachable, startRunner } from './ollama';
import { fakeClock } from './testClock';

let standIn: AiStandIn;
beforeAll(async () => {
  standIn = await startAiStandIn();
});
afterAll(() => standIn.close());
afterEach(() => {
  standIn.reset();
  removeFakeHost();
});

describe('the local runner', () => {
  it('lists the names the runner reports, with or without a trailing "/"', async () => {
    standIn.setModels(['llama3.1:8b', 'gemma3:12b']);
    expect(await runnerModelList(`${standIn.origin}/`)).toEqual(['llama3.1:8b', 'gemma3:12b']);
    expect(standIn.requests.map((r) => r.path)).toEqual(['/api/tags']);
  });

  it('answers an empty list and "not reachable" instead of throwing', async () => {
    const missing = `${standIn.origin}/no-runner-here`;
    expect(await runnerModelList(missing)).toEqual([]);
    expect(await runnerReachable(missing)).toBe(false);
    expect(await runnerReachable(standIn.origin)).toBe(true);
  });

  it('starts and pulls through the program service, each argument on its own', async () => {
    const host = installFakeHost();
    expect(await startRunner()).toBe(true);
    expect(await pullModel('  qwen2.5:14b ')).toBe(true);
    expect(await pullModel('   ')).toBe(false);
    expect(host.calls).toEqual([
      { service: 'shell', operation: 'spawn', args: { program: 'ollama', args: ['serve'] } },
      { service: 'shell', operation: 'execute', args: { program: 'ollama', args: ['pull', 'qwen2.5:14b'] } },
    ]);
  });

  it('answers false when the program cannot be run, or outside the desktop program', async () => {
    expect(await startRunner()).toBe(false);
    const host = installFakeHost();
    host.failing.set('execute', 'program not allowed on the configured shell scope: ollama');
    expect(await pullModel('--insecure')).toBe(false);
  });
});

describe('availability', () => {
  const client = new APIClient({ origins: { OpenRouter: '', OpenAI: '', Anthropic: '', Gemini: '', Ollama: '' } });
  it.each([
    { name: 'cloud provider offline', options: { provider: 'OpenAI', online: false, hasApiKey: true }, reason: 'offline', message: 'AI offline — no internet connection.' },
    { name: 'cloud provider without a key', options: { provider: 'Anthropic', online: true, hasApiKey: false }, reason: 'no-key', message: 'No API key set — configure it in Settings → AI.' },
    { name: 'runner not answering', options: { provider: 'Ollama', online: true, checkLocal: async () => false }, reason: 'local-unreachable', message: 'Local model not reachable — start Ollama or check the URL in Settings.' },
  ])('$name', async ({ options, reason, message }) => {
    expect(await checkAvailability(client, options)).toEqual({ available: false, reason, provider: options.provider });
    const error = await ensureAvailable(client, options).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(ProviderUnavailableError);
    expect(error).toMatchObject({ reason, provider: options.provider, message });
  });

  it('a runner that answers is available even offline and without a key', async () => {
    expect(await checkAvailability(client, { provider: 'Ollama', online: false, hasApiKey: false, checkLocal: async () => true })).toEqual({ available: true, provider: 'Ollama' });
  });
});

describe('the connection check', () => {
  const clientAtStandIn = () => new APIClient({ origins: standIn.origins });
  const setAi = (fields: Partial<ReturnType<typeof useAppStore.getState>['ai']>) => useAppStore.setState((s) => ({ ai: { ...s.ai, ...fields } }));

  it('configures the client from the store and is connected when the provider answers', async () => {
    setAi({ provider: 'Anthropic', model: 'claude-haiku-4-5-20251001', apiKey: 'sk-ant-key' });
    const client = clientAtStandIn();
    expect(await checkConnection({ client, online: () => true })).toBe(true);
    const [request] = standIn.chatRequests();
    expect(request).toMatchObject({ provider: 'Anthropic', body: { model: 'claude-haiku-4-5-20251001' } });
    expect(request.headers['x-api-key']).toBe('sk-ant-key');
  });

  it('is not connected without a key or offline, and sends nothing then', async () => {
    setAi({ provider: 'OpenAI', apiKey: '' });
    expect(await checkConnection({ client: clientAtStandIn(), online: () => true })).toBe(false);
    setAi({ provider: 'OpenAI', apiKey: 'sk-key' });
    expect(await checkConnection({ client: clientAtStandIn(), online: () => false })).toBe(false);
    expect(standIn.requests).toHaveLength(0);
  });

  it('starts the runner when asked to and waits for it inside the desktop program', async () => {
    setAi({ provider: 'Ollama', ollamaUrl: standIn.origin, ollamaAutostart: true });
    let started = 0;
    let answers = false;
    const clock = fakeClock();
    const connected = await checkConnection({
      client: clientAtStandIn(),
      clock: clock.clock,
      inShell: () => true,
      reachable: async () => answers,
      startRunner: async () => {
        started += 1;
        answers = true;
        return true;
      },
    });
    expect({ connected, started, waits: clock.waits }).toEqual({ connected: true, started: 1, waits: [2500] });
  });
});
