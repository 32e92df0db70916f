// State a module keeps for the whole life of its window: listeners, caches,
// one-time flags. Each such module names it here with how to drop it, so a new
// window in the same process (every test case is one) starts without it, and
// no module carries a reset of its own for that.
export type WindowStateName =
  | 'comment listeners'
  | 'crdt store'
  | 'data problems'
  | 'editor save state'
  | 'kept crdt docs'
  | 'loaded pages'
  | 'native db warnings'
  | 'restore gate'
  | 'scene history migration'
  | 'secure value prefetch'
  | 'smart layout slot';

const kept = new Map<WindowStateName, () => void>();

/** Says how to drop a module's window-long state, under its name. */
export function keepWindowState(name: WindowStateName, forget: () => void): void {
  kept.set(name, forget);
}

/**
 * Drops the named state, as a new window starts without it. The program never
 * calls this: one window lives once (the program build check holds it to that).
 */
export function forgetWindowState(...names: WindowStateName[]): void {
  // A module not loaded yet holds nothing to forget.
  for (const name of names) kept.get(name)?.();
}
