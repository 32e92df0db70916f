// The data functions the planning page uses, in one place.
export { dbGetActs, dbGetChapters } from '@/data/functions/structure';
export { dbCreateScene, dbGetScenesByProject, dbReorderScenes, dbUpdateScene, dbUpdateSceneTitle } from '@/data/functions/scenes';
export { dbGetCodexEntries } from '@/data/functions/codex';
export { dbGetWritingSessions } from '@/data/functions/projects';
export {
  dbDeleteAppointment,
  dbDeleteWritingPlan,
  dbListAppointments,
  dbListWritingPlans,
  dbUpsertAppointment,
  dbUpsertWritingPlan,
} from '@/data/functions/calendar';
