// The AI settings record. Its keys are kept only in the secure values; the
// stored record always carries an empty key and an empty key map.
import { appEvents } from '../events';
import { normalizePersonaId } from './aiDefaults';
import { changed, copy, state } from './context';
import { AI_KEY_SECURE_NAME, AI_KEYS_SECURE_NAME, readSecureValue, removeSecureValue, storeSecureValue } from './secureValues';
import { ensureStarted } from './startup';
import type { AiSettings } from './types';

export { AI_KEY_SECURE_NAME, AI_KEYS_SECURE_NAME };


function parseKeyMap(text: string | null): Record<string, string> | null {
  if (!text) return null;
  try {
    const value: unknown = JSON.parse(text);
    if (typeof value !== 'object' || value === null || Array.isArray(value)) return null;
    const map: Record<string, string> = {};
    for (const [provider, key] of Object.entries(value)) if (typeof key === 'string') map[provider] = key;
    return map;
  } catch {
    return null;
  }
}

function withKeys(settings: AiSettings, apiKey: string, apiKeys: Record<string, string>): AiSettings {
  return { ...copy(settings), apiKey, apiKeys: { ...apiKeys }, aiPersona: normalizePersonaId(settings.aiPersona) };
}

export async function dbGetAiSettings(): Promise<AiSettings> {
  ensureStarted();
  const settings = copy(state.aiSettings);
  const [single, map] = await Promise.all([
    readSecureValue(AI_KEY_SECURE_NAME).catch(() => null),
    readSecureValue(AI_KEYS_SECURE_NAME).catch(() => null),
  ]);
  return withKeys(settings, single || state.windowKeys.apiKey, parseKeyMap(map) ?? state.windowKeys.apiKeys);
}


async function keepSecure(name: string, value: string | null): Promise<boolean> {
  try {
    if (value === null) await removeSecureValue(name);
    else await storeSecureValue(name, value);
    return true;
  } catch {
    return value === null;
  }
}

export async function dbSaveAiSettings(settings: Partial<AiSettings>): Promise<AiSettings> {
  ensureStarted();
  const given = copy(settings);
  const writes: Promise<boolean>[] = [];
  if (given.apiKey !== undefined) {
    state.windowKeys.apiKey = given.apiKey;
    writes.push(keepSecure(AI_KEY_SECURE_NAME, given.apiKey === '' ? null : given.apiKey));
  }
  if (given.apiKeys !== undefined) {
    state.windowKeys.apiKeys = { ...given.apiKeys };
    const empty = Object.keys(given.apiKeys).length === 0;
    writes.push(keepSecure(AI_KEYS_SECURE_NAME, empty ? null : JSON.stringify(given.apiKeys)));
  }
  const rest: Partial<AiSettings> = { ...given };
  delete rest.apiKey;
  delete rest.apiKeys;
  state.aiSettings = { ...state.aiSettings, ...rest, apiKey: '', apiKeys: {} };
  changed(['ai-settings']);
  const result = withKeys(state.aiSettings, state.windowKeys.apiKey, state.windowKeys.apiKeys);
  const outcomes = await Promise.all(writes);
  // The key still works for this session; the frame tells the writer it was not kept.
  if (outcomes.includes(false)) appEvents.emit('secure:key-not-stored', {});
  return result;
}
