// The local model runner: its model list, whether it answers, and starting it
// or pulling a model through the shell's program service (desktop only, and
// only `ollama serve` and `ollama pull <model>`). None of these throws.
import { programs } from '../../../platform/services';
import { realClock, type Clock } from './clock';

export const TAGS_TIMEOUT_MS = 3000;
const RUNNER_PROGRAM = 'ollama';

export interface RunnerDeps {
  fetch?: typeof fetch;
  clock?: Clock;
}

/** The names the runner reports; rejects on any failure. */
export async function fetchRunnerModels(baseUrl: string, deps: RunnerDeps = {}): Promise<string[]> {
  const base = baseUrl.endsWith('/') ? baseUrl.slice(0, -1) : baseUrl;
  const controller = new AbortController();
  const stop = (deps.clock ?? realClock).setTimer(() => controller.abort(), TAGS_TIMEOUT_MS);
  try {
    const response = await (deps.fetch ?? globalThis.fetch)(`${base}/api/tags`, { signal: controller.signal });
    if (!response.ok) throw new Error(`Ollama /api/tags returned ${response.status}`);
    const body = (await response.json()) as { models?: { name?: unknown }[] };
    return (Array.isArray(body?.models) ? body.models : []).map((m) => m?.name).filter((n): n is string => typeof n === 'string');
  } finally {
    stop();
  }
}

export async function runnerModelList(baseUrl: string, deps: RunnerDeps = {}): Promise<string[]> {
  return fetchRunnerModels(baseUrl, deps).catch(() => []);
}

export async function runnerReachable(baseUrl: string, deps: RunnerDeps = {}): Promise<boolean> {
  return fetchRunnerModels(baseUrl, deps).then(
    () => true,
    () => false,
  );
}

/** Starts `ollama serve` and leaves it running; true when it could be started. */
export async function startRunner(): Promise<boolean> {
  return programs.spawn(RUNNER_PROGRAM, ['serve']).then(
    () => true,
    () => false,
  );
}

/**
 * Runs `ollama pull <name>` to its end; true when it ran (its exit status is
 * not examined). The name goes as one argument, and the native scope admits
 * only a plain model name.
 */
export async function pullModel(name: string): Promise<boolean> {
  const model = name.trim();
  if (!model) return false;
  return programs.execute(RUNNER_PROGRAM, ['pull', model]).then(
    () => true,
    () => false,
  );
}
