// The settings section another screen asked for. It is kept here, not in the
// settings screen, so a request sent just before that screen mounts is not lost.
import { useSyncExternalStore } from 'react';

let requested: string | null = null;
const listeners = new Set<() => void>();

function set(value: string | null): void {
  requested = value;
  listeners.forEach((listener) => listener());
}

/** Installed once by the shell; returns its removal. */
export function listenForSettingsRequests(): () => void {
  const onOpen = (event: Event) => set(typeof (event as CustomEvent).detail === 'string' ? (event as CustomEvent).detail : null);
  const onReset = () => set(null);
  window.addEventListener('mobile:open-settings-section', onOpen);
  window.addEventListener('mobile:settings-section-reset', onReset);
  return () => {
    window.removeEventListener('mobile:open-settings-section', onOpen);
    window.removeEventListener('mobile:settings-section-reset', onReset);
  };
}

export function useRequestedSettingsSection(): string | null {
  return useSyncExternalStore(
    (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    () => requested,
  );
}

export function clearSettingsRequest(): void {
  window.dispatchEvent(new Event('mobile:settings-section-reset'));
}
