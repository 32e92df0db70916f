// Storing the AI preferences the writer changes on the page. Nothing is
// written when the page merely opens: a key map that failed to load would
// otherwise be stored empty over the writer's keys. Keys are written only
// from the key field, a moment after the last keystroke.
import { dbSaveAiSettings } from '../../../data/functions';
import logger from '../../../platform/logger';
import { useAppStore } from '../../../shell/store';

const KEY_SAVE_DELAY_MS = 400;

/** Any write failure is logged; the page carries on with what is in use. */
function save(patch: Parameters<typeof dbSaveAiSettings>[0]): Promise<void> {
  return dbSaveAiSettings(patch).then(
    () => undefined,
    (error: unknown) => logger.warn('AI settings could not be stored', 'Settings', { error: String(error) }),
  );
}

/** Provider, model, prompt, style, persona and guardrails as the store has them now; never the keys. */
export function saveAiPreferences(): Promise<void> {
  const ai = useAppStore.getState().ai;
  return save({
    provider: ai.provider,
    model: ai.model,
    prompt: ai.prompt,
    writingStyle: [...ai.writingStyle],
    aiPersona: ai.aiPersona,
    guardrailAvoidAdverbs: ai.guardrailAvoidAdverbs,
    guardrailShowDontTell: ai.guardrailShowDontTell,
    guardrailOxfordComma: ai.guardrailOxfordComma,
  });
}

export function saveRunnerPreferences(patch: { ollamaUrl?: string; ollamaAutostart?: boolean }): Promise<void> {
  return save(patch);
}

let keyTimer: ReturnType<typeof setTimeout> | null = null;

/** Stores the store's keys: the one in use and the map of every provider's key. */
export function saveApiKeysSoon(): void {
  if (keyTimer !== null) clearTimeout(keyTimer);
  keyTimer = setTimeout(() => void flushApiKeys(), KEY_SAVE_DELAY_MS);
}

/** Writes waiting keys now (the page is being left). */
export async function flushApiKeys(): Promise<void> {
  if (keyTimer === null) return;
  clearTimeout(keyTimer);
  keyTimer = null;
  const { apiKey, apiKeys } = useAppStore.getState().ai;
  await save({ apiKey, apiKeys: { ...apiKeys } });
}
