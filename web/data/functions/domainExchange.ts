// How the persistence engine reaches this window's memory: the getter it
// reads each domain through when it writes, and the receiver through which
// another window's copy (or the merge of both) replaces ours in place.
import { dataEngine, state, type DomainName } from './context';
import { aiSettingsFrom, canvasFrom, highestFingerprintId, listOr, recordsMap, timelineFrom } from './domainValues';

export function registerDomainsWithEngine(): void {
  const engine = dataEngine();
  const getters: Record<DomainName, () => unknown> = {
    projects: () => state.projects,
    chapters: () => state.chapters,
    acts: () => state.acts,
    scenes: () => state.scenes,
    'scene-records': () => [...state.sceneRecords.values()],
    codex: () => state.codex,
    'codex-custom-types': () => state.customTypes,
    canvas: () => state.canvas,
    timeline: () => state.timeline,
    sessions: () => state.sessions,
    fingerprints: () => state.fingerprints,
    'ai-settings': () => state.aiSettings,
    'scene-snapshots': () => state.snapshots,
    'writing-plans': () => state.plans,
    appointments: () => state.appointments,
    comments: () => state.comments,
    'comment-categories': () => state.categories,
  };
  const receivers: Record<DomainName, (value: unknown) => void> = {
    projects: (v) => (state.projects = listOr(v, () => [])),
    chapters: (v) => (state.chapters = listOr(v, () => [])),
    acts: (v) => (state.acts = listOr(v, () => [])),
    scenes: (v) => (state.scenes = listOr(v, () => [])),
    'scene-records': (v) => (state.sceneRecords = recordsMap(listOr(v, () => []))),
    codex: (v) => (state.codex = listOr(v, () => [])),
    'codex-custom-types': (v) => (state.customTypes = listOr(v, () => [])),
    canvas: (v) => (state.canvas = canvasFrom(v)),
    timeline: (v) => (state.timeline = timelineFrom(v)),
    sessions: (v) => (state.sessions = listOr(v, () => [])),
    fingerprints: (v) => {
      state.fingerprints = listOr(v, () => []);
      state.nextFingerprintId = Math.max(state.nextFingerprintId, highestFingerprintId(state.fingerprints) + 1);
    },
    'ai-settings': (v) => (state.aiSettings = aiSettingsFrom(v)),
    'scene-snapshots': (v) => (state.snapshots = listOr(v, () => [])),
    'writing-plans': (v) => (state.plans = listOr(v, () => [])),
    appointments: (v) => (state.appointments = listOr(v, () => [])),
    comments: (v) => (state.comments = listOr(v, () => [])),
    'comment-categories': (v) => (state.categories = listOr(v, () => [])),
  };
  for (const id of Object.keys(getters) as DomainName[]) {
    engine.registerDomainGetter(id, getters[id]);
    engine.registerDomainReceiver(id, receivers[id]);
  }
}
