// The events between the program's windows. Every `xwin:` event is a
// broadcast: each window may hear each one, and only the windows that need an
// event listen to it. Outside the desktop program there are no other windows:
// sending does nothing and listening hears nothing.
import { emitEvent, isDesktop, listenEvent } from './native';

export const XWIN_EVENTS = {
  panelSnapshot: 'xwin:panel-snapshot',
  panelIntent: 'xwin:panel-intent',
  pageIntent: 'xwin:page-intent',
  detachedPageState: 'xwin:detached-page-state',
  flushBeforeClose: 'xwin:flush-before-close',
} as const;

export type Stop = () => void;

export interface DetachedPageState {
  page: string;
  detached: boolean;
}

/** `projectId` names the project the page window shows, which the main window may have left. */
export type PageIntent = { projectId?: string } & (
  | { type: 'jumpToComment'; commentId: string; sceneId: string; isCodex: boolean }
  | { type: 'jumpToScene'; sceneId: string }
  | { type: 'reattachComment'; commentId: string; sceneId: string }
);

export function isDesktopShell(): boolean {
  return isDesktop();
}

export function isAndroidShell(): boolean {
  return isDesktopShell() && typeof navigator !== 'undefined' && /android/i.test(navigator.userAgent);
}

/** Windows of their own exist only in the desktop program on a desktop system. */
export function canDetach(): boolean {
  return isDesktopShell() && !isAndroidShell();
}

function listen<T>(event: string, handler: (payload: T) => void): Promise<Stop> {
  return Promise.resolve(listenEvent(event, (payload) => handler(payload as T)));
}

function emit(event: string, payload: unknown): Promise<void> {
  return emitEvent(event, payload);
}

// The snapshot and intents are the AI panel's own types; the bridge only carries them.
export const emitPanelSnapshot = (snapshot: unknown) => emit(XWIN_EVENTS.panelSnapshot, snapshot);
export const onPanelSnapshot = <T>(handler: (snapshot: T) => void) => listen(XWIN_EVENTS.panelSnapshot, handler);
export const emitPanelIntent = (intent: { type: string }) => emit(XWIN_EVENTS.panelIntent, intent);
export const onPanelIntent = <T extends { type: string }>(handler: (intent: T) => void) => listen(XWIN_EVENTS.panelIntent, handler);

/** The handler is given the milliseconds the window has before it is destroyed. */
export const onFlushBeforeClose = (handler: (budgetMs: number) => void) =>
  listen<unknown>(XWIN_EVENTS.flushBeforeClose, (payload) => handler(typeof payload === 'number' && payload > 0 ? payload : 1500));

export function emitPageIntent(intent: PageIntent): Promise<void> {
  return canDetach() ? emit(XWIN_EVENTS.pageIntent, intent) : Promise.resolve();
}

export function onPageIntent(handler: (intent: PageIntent) => void): Promise<Stop> {
  return canDetach() ? listen(XWIN_EVENTS.pageIntent, handler) : Promise.resolve(() => {});
}

/** Never throws: a window that cannot announce its state is still closed. */
export async function emitDetachedPageState(state: DetachedPageState): Promise<void> {
  if (!canDetach()) return;
  try {
    await emit(XWIN_EVENTS.detachedPageState, state);
  } catch {
    // Nobody else to tell.
  }
}

export function onDetachedPageState(handler: (state: DetachedPageState) => void): Promise<Stop> {
  if (!canDetach()) return Promise.resolve(() => {});
  return listen<unknown>(XWIN_EVENTS.detachedPageState, (payload) => {
    const state = payload as Partial<DetachedPageState> | null;
    if (state && typeof state.page === 'string' && typeof state.detached === 'boolean') handler({ page: state.page, detached: state.detached });
  });
}
