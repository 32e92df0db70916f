// The main window's side of the AI panel in a window of its own: the panel
// there holds nothing; it is drawn from the snapshots sent from here and the
// writer's actions come back as intents, run here against the editor.
import { onPanelIntent, emitPanelSnapshot } from '../../../platform/windowBridge';
import { useAppStore } from '../../../shell/store';
import { reattachAiPanel } from '../../../shell/windows/detachedPages';
import { loadMentionEntities, type MentionEntity } from '../chat/mentions';
import { useAiPanel } from './panelStore';
import { handlePanelIntent, panelSnapshot, type IntentEnv } from './snapshot';

/** What the panel window sends besides the panel's own intents. */
export type BridgeIntent = { type: 'reattach' } | { type: 'snapshotRequest' };

// Streaming changes the store many times a frame; one snapshot per frame is enough.
const SNAPSHOT_COALESCE_MS = 16;

export type BridgeEnv = Omit<IntentEnv, 'entities'>;

export function startAiPanelBridge(env: () => BridgeEnv): () => void {
  // The project's @-mention targets, for chat messages sent from the panel window.
  let entities: readonly MentionEntity[] = [];
  let entitiesFor: string | null = null;
  const followProject = () => {
    const projectId = useAppStore.getState().projects.activeProjectId;
    if (projectId === entitiesFor) return;
    entitiesFor = projectId;
    entities = [];
    if (projectId)
      void loadMentionEntities(projectId).then(
        (list) => entitiesFor === projectId && (entities = list),
        () => {},
      );
  };
  followProject();
  let timer: ReturnType<typeof setTimeout> | null = null;
  const detached = () => useAppStore.getState().ui.rightPanelDetached;
  const sendNow = () => {
    timer = null;
    if (detached()) void emitPanelSnapshot(panelSnapshot());
  };
  const send = () => {
    if (detached() && timer === null) timer = setTimeout(sendNow, SNAPSHOT_COALESCE_MS);
  };

  const stops = [useAppStore.subscribe(followProject), useAppStore.subscribe(send), useAiPanel.subscribe(send)];
  let live = true;
  void onPanelIntent<{ type: string; [field: string]: unknown }>((intent) => {
    if (intent.type === 'reattach') return void reattachAiPanel();
    if (intent.type === 'snapshotRequest') return sendNow();
    if (!detached()) return;
    void Promise.resolve(handlePanelIntent(intent, { ...env(), entities })).finally(send);
  }).then((stop) => (live ? stops.push(stop) : stop()));
  send();

  return () => {
    live = false;
    if (timer !== null) clearTimeout(timer);
    stops.forEach((stop) => stop());
  };
}
