// Copies of every domain the writer's work lives in (not the AI settings,
// which carry keys, nor the scene history): what a data export carries and
// what a safety copy must hold before a restore replaces it.
import { copy, dataEngine, state, type DomainName } from './context';

export type WorkDomainName = Exclude<DomainName, 'ai-settings' | 'scene-snapshots'>;

export type WorkDomains = Record<WorkDomainName, unknown>;

export function dbSnapshotWorkDomains(): WorkDomains {
  return copy({
    projects: state.projects,
    chapters: state.chapters,
    acts: state.acts,
    scenes: state.scenes,
    'scene-records': [...state.sceneRecords.values()],
    codex: state.codex,
    'codex-custom-types': state.customTypes,
    canvas: state.canvas,
    timeline: state.timeline,
    sessions: state.sessions,
    fingerprints: state.fingerprints,
    'writing-plans': state.plans,
    appointments: state.appointments,
    comments: state.comments,
    'comment-categories': state.categories,
  });
}

/**
 * Writes whole domains as one restore (all or none stored). Memory is left as
 * it was: the caller reloads the window, which then reads the restored store.
 */
export function dbRestoreWorkDomains(entries: readonly (readonly [WorkDomainName, unknown])[]): void {
  dataEngine().restoreDomains(entries);
}
