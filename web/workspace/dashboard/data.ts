// The data functions this page uses, in one place.
export {
  dbCreateProject,
  dbDeleteProject,
  dbGetProjects,
  dbGetStats,
  dbGetWritingSessions,
  dbUpdateProject,
} from '@/data/functions/projects';
export { dbCreateChapter, dbGetAllChapters, dbGetChapters } from '@/data/functions/structure';
export { dbCreateScene, dbGetAllScenes, dbGetScenesByProject } from '@/data/functions/scenes';
