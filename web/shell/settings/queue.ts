// Bursts of setting changes (sliders, typing a pen name) become one write.
import type { AppSettings } from './defaults';
import { saveAppSettings, type SaveStatusCallback } from './storage';

export const SETTINGS_SAVE_DEBOUNCE_MS = 300;

let pendingPatch: Partial<AppSettings> = {};
let pendingCallbacks = new Set<SaveStatusCallback>();
let timer: ReturnType<typeof setTimeout> | null = null;

export function queueAppSettingsSave(patch: Partial<AppSettings>, onStatus?: SaveStatusCallback): Promise<void> {
  pendingPatch = { ...pendingPatch, ...patch };
  if (onStatus) pendingCallbacks.add(onStatus);
  if (timer !== null) clearTimeout(timer);
  timer = setTimeout(() => void runQueuedSave(), SETTINGS_SAVE_DEBOUNCE_MS);
  return Promise.resolve();
}

async function runQueuedSave(): Promise<void> {
  timer = null;
  const patch = pendingPatch;
  const callbacks = [...pendingCallbacks];
  pendingPatch = {};
  pendingCallbacks = new Set();
  for (const callback of callbacks) callback('saving');
  let outcome: 'saved' | 'error' = 'saved';
  try {
    await saveAppSettings(patch);
  } catch {
    outcome = 'error';
  }
  for (const callback of callbacks) callback(outcome);
}

/** Writes a waiting patch now (a window about to close must not lose it). */
export async function flushQueuedAppSettings(): Promise<void> {
  if (timer === null) return;
  clearTimeout(timer);
  await runQueuedSave();
}
