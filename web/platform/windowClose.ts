// Holding this window's close requests. Once `window.listen_close` has been
// called, the native side no longer closes the window itself: it sends
// `window:close-requested` and waits for the page to call `window.destroy`.
import { callService, isDesktop, listenEvent } from './native';

export const CLOSE_REQUESTED_EVENT = 'window:close-requested';

/**
 * Registers the handler and asks the native side to hold closes. Resolves
 * with the remover; rejects when the native side refused to hold them.
 */
export async function onCloseRequested(handler: () => void): Promise<() => void> {
  if (!isDesktop()) return () => {};
  const stop = listenEvent(CLOSE_REQUESTED_EVENT, () => handler());
  try {
    await callService('window', 'listen_close');
  } catch (error) {
    stop();
    throw error;
  }
  return stop;
}

export function destroyWindow(): Promise<unknown> {
  return callService('window', 'destroy');
}

/**
 * Tells the native side that the page is keeping the window open on purpose
 * (the writer is choosing what to do about a failed save), so its close
 * watchdog must not destroy it.
 */
export function keepWindowOpen(): Promise<unknown> {
  return callService('window', 'keep_open').catch(() => null);
}
