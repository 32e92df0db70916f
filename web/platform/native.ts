// The front end's one door to the native core. In the desktop program the
// shell injects `window.__QUILLSTEAD__` before any page script runs; in a plain
// browser it is absent and every caller falls back to its own defaults.

export type EventHandler = (payload: unknown) => void;

export interface NativeHost {
  /** The label of the window this page lives in (`main`, `detached-codex`, …). */
  readonly label: string;
  /** Runs a named command; resolves with its JSON answer, rejects with its error string. */
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  /** Calls one operation of a shell service (file, path, window, dialog, …). */
  service(service: string, operation: string, args?: Record<string, unknown>): Promise<unknown>;
  /** Sends an event to every window, or to the one window named by `target`. */
  emit(event: string, payload?: unknown, target?: string): Promise<void>;
  /** Listens to an event sent by the native core or another window. */
  listen(event: string, handler: EventHandler): () => void;
}

declare global {
  interface Window {
    __QUILLSTEAD__?: NativeHost;
  }
}

/** Thrown by callers that need the desktop program when it is not there. */
export const NO_BRIDGE = 'native bridge unavailable';

function host(): NativeHost | undefined {
  return typeof window === 'undefined' ? undefined : window.__QUILLSTEAD__;
}

export function isDesktop(): boolean {
  return host() !== undefined;
}

/** The window label; a plain browser tab counts as the main window. */
export function windowLabel(): string {
  return host()?.label ?? 'main';
}

export function invoke<T = unknown>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  const h = host();
  if (!h) return Promise.reject(NO_BRIDGE);
  return h.invoke(command, args) as Promise<T>;
}

export function callService<T = unknown>(
  service: string,
  operation: string,
  args: Record<string, unknown> = {},
): Promise<T> {
  const h = host();
  if (!h) return Promise.reject(NO_BRIDGE);
  return h.service(service, operation, args) as Promise<T>;
}

export function emitEvent(event: string, payload?: unknown, target?: string): Promise<void> {
  const h = host();
  if (!h) return Promise.resolve();
  return h.emit(event, payload, target);
}

export function listenEvent(event: string, handler: EventHandler): () => void {
  const h = host();
  if (!h) return () => {};
  return h.listen(event, handler);
}

/** Error values from the bridge are plain strings; anything else is described. */
export function errorText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  try {
    return JSON.stringify(error);
  } catch {
    return String(error);
  }
}
