// The UI kit pieces the frame places, bound to the store where the kit
// leaves that to its caller.
import { useCallback } from 'react';
// Each piece from its own module: the kit's index also pulls in its popup
// parts (and their positioning library), which the first screen never shows.
import { SaveStatus as KitSaveStatus } from '../../ui/kit/SaveStatus';
import { useAppStore } from '../store';

export { ErrorBoundary } from '../../ui/kit/ErrorBoundary';
export { AppError } from '../../ui/kit/AppError';

export function SaveStatus() {
  const status = useAppStore((s) => s.ui.saveStatus);
  const lastSaved = useAppStore((s) => s.ui.lastSaved);
  const toIdle = useCallback(() => useAppStore.getState().ui.setSaveStatus('idle'), []);
  return <KitSaveStatus status={status} lastSaved={lastSaved} onIdle={toIdle} />;
}
