import { useEffect, useState } from 'react';
import { useAppStore } from '../store';
import { useOnlineStatus } from '../useOnlineStatus';
import { syncChipView } from './syncChipState';

const FADE_AFTER_MS = 5000;
const HIDE_AFTER_MS = 7000;

export function SyncChip() {
  const projectId = useAppStore((s) => s.projects.activeProjectId);
  const sync = useAppStore((s) => (projectId ? s.sync.projectSyncStates[projectId] : undefined));
  const online = useOnlineStatus();
  const view = syncChipView(sync, online);
  const [phase, setPhase] = useState<'shown' | 'fading' | 'gone'>('shown');
  const syncedAt = view?.state === 'synced' ? sync?.lastSyncAt : null;

  useEffect(() => {
    setPhase('shown');
    if (!syncedAt) return;
    const fade = setTimeout(() => setPhase('fading'), FADE_AFTER_MS);
    const hide = setTimeout(() => setPhase('gone'), HIDE_AFTER_MS);
    return () => {
      clearTimeout(fade);
      clearTimeout(hide);
    };
  }, [view?.state, syncedAt]);

  if (!view || phase === 'gone') return null;
  return (
    <span
      className="qs-sync-chip"
      data-state={view.state}
      data-fading={phase === 'fading' ? 'true' : 'false'}
      role="status"
      aria-label={`Sync status: ${view.text}`}
    >
      {view.state === 'syncing' && <span className="qs-sync-chip__spinner" aria-hidden="true" />}
      {view.text}
    </span>
  );
}
