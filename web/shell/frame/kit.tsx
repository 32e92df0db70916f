// The UI kit pieces the frame places, bound to the store where the kit
// leaves that to its caller.
import { useCallback } from 'react';
import { SaveStatus as KitSaveStatus } from '../../ui/kit';
import { useAppStore } from '../store';

export { ErrorBoundary, AppError } from '../../ui/kit';

export function SaveStatus() {
  const status = useAppStore((s) => s.ui.saveStatus);
  const lastSaved = useAppStore((s) => s.ui.lastSaved);
  const toIdle = useCallback(() => useAppStore.getState().ui.setSaveStatus('idle'), []);
  return <KitSaveStatus status={status} lastSaved={lastSaved} onIdle={toIdle} />;
}
