// The open scene's word count and the day's words as typing changes them.
// Every change is published here at once; the counters that show them (the
// toolbar, the scene's chapter row, the project's total, the daily goal) are
// told once per frame and re-render alone, so they follow the key within a
// frame without re-rendering the page or the structure tree.
import { useSyncExternalStore } from 'react';

export interface LiveWords {
  sceneId: string | null;
  words: number;
  /** The day's words counting this scene's change; null when typing did not change it (a remote change). */
  daily: number | null;
}

const NONE: LiveWords = { sceneId: null, words: 0, daily: null };

let shown: LiveWords = NONE;
let next: LiveWords | null = null;
let frame: number | null = null;
const listeners = new Set<() => void>();

function show(value: LiveWords): void {
  if (value.sceneId === shown.sceneId && value.words === shown.words && value.daily === shown.daily) return;
  shown = value;
  for (const listener of listeners) listener();
}

const requestFrame = (run: () => void): number =>
  typeof requestAnimationFrame === 'function' ? requestAnimationFrame(run) : (setTimeout(run, 16) as unknown as number);
const cancelFrame = (id: number): void => (typeof cancelAnimationFrame === 'function' ? cancelAnimationFrame(id) : clearTimeout(id));

/**
 * A new count: shown with the next frame (several changes in one frame show
 * once). A null `daily` keeps the day's words last published for the scene.
 */
export function publishLiveWords(sceneId: string, words: number, daily: number | null): void {
  const last = next ?? shown;
  next = { sceneId, words, daily: daily ?? (last.sceneId === sceneId ? last.daily : null) };
  if (frame !== null) return;
  frame = requestFrame(() => {
    frame = null;
    const value = next;
    next = null;
    if (value) show(value);
  });
}

/** A count shown at once (a scene loaded, or let go with null). */
export function resetLiveWords(sceneId: string | null, words = 0): void {
  if (frame !== null) cancelFrame(frame);
  frame = null;
  next = null;
  show(sceneId === null ? NONE : { sceneId, words, daily: null });
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

const current = () => shown;

/** The live count of whatever scene is open (or none). */
export function useLiveWords(): LiveWords {
  return useSyncExternalStore(subscribe, current, current);
}

/** The live count of `sceneId` while it is the open scene; `fallback` otherwise. */
export function useLiveSceneWords(sceneId: string | null | undefined, fallback: number): number {
  const live = useLiveWords();
  return sceneId && live.sceneId === sceneId ? live.words : fallback;
}

/**
 * The open scene's live count when it is one of `sceneIds`, else null: a
 * component showing other scenes is not re-rendered while this one is typed in.
 */
export function useLiveWordsAmong(sceneIds: readonly string[]): { sceneId: string; words: number } | null {
  const words = useSyncExternalStore(
    subscribe,
    () => (shown.sceneId !== null && sceneIds.includes(shown.sceneId) ? shown.words : -1),
    () => -1,
  );
  const sceneId = shown.sceneId;
  return words >= 0 && sceneId !== null ? { sceneId, words } : null;
}
