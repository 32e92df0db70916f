// A bare page around the data functions, driven by run-data.mjs the way the
// dashboard and the Settings page would drive them.
import {
  dbGetAiSettings,
  dbGetProjects,
  dbSaveAiSettings,
  dbUpdateProject,
  startDataLayer,
  type AiSettings,
} from '../../../data/functions';
import { installFlushTriggers, persistenceFlushSync } from '../../../data/persistence';

startDataLayer();
installFlushTriggers(window);

const api = {
  projects: () => dbGetProjects(),
  rename: (id: string, title: string) => dbUpdateProject(id, { title }),
  flush: () => persistenceFlushSync(),
  saveAi: (settings: Partial<AiSettings>) => dbSaveAiSettings(settings),
  ai: () => dbGetAiSettings(),
};

(window as unknown as { qs: typeof api }).qs = api;
document.getElementById('out')!.textContent = 'ready';
