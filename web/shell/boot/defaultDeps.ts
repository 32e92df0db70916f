// The bootstrap's links to the real program.
import { isOAuthReturn, loadSyncPassphrase, restoreSession } from '../../account';
import {
  checkForEarlierData,
  dbGetAiSettings,
  dbGetChapters,
  dbGetProjects,
  dbGetScenesByProject,
  profileProbe,
  type EarlierDataProbe,
} from '../../data/functions';
import { nativeDb } from '../../data/native';
import logger from '../../platform/logger';
import { detectLocale, loadAppSettings, saveAppSettings } from '../settings';
import { readLastProjectId, readLastSceneId, useAppStore } from '../store';
import { currentAiClient } from './aiClientSlot';
import { takeEarlyWork } from './earlyWork';
import { runHealthCheck } from './healthCheck';
import type { BootstrapDeps, SessionUser } from './runBootstrap';
import { startAutoUpdateCheck } from './updateCheck';

const CONTEXT = 'Bootstrap';

/** The profile's earlier data, as asked for while the frame's code loaded, or asked now. */
const earlyProbe: EarlierDataProbe = {
  nativeProjectCount: () => takeEarlyWork('nativeProjectCount') ?? profileProbe.nativeProjectCount(),
  backupsPresent: () => takeEarlyWork('backupsPresent') ?? profileProbe.backupsPresent(),
};

export function defaultBootstrapDeps(): BootstrapDeps {
  return {
    initDb: async () => {
      try {
        await (takeEarlyWork('initDb') ?? nativeDb.init());
      } finally {
        // Before anything starts the data layer: a store that lost its domains is no first run.
        await checkForEarlierData(earlyProbe).catch(() => false);
      }
    },
    runHealthCheck: () => runHealthCheck(() => dbGetProjects()),
    isOAuthReturn,
    restoreSession,
    currentAuthUser: () => (useAppStore.getState().auth.user as SessionUser | null) ?? null,
    loadAppSettings: () => takeEarlyWork('loadAppSettings') ?? loadAppSettings(),
    saveAppSettings,
    detectLocale,
    dbGetAiSettings,
    aiClient: currentAiClient,
    loadSyncPassphrase,
    dbGetProjects: () => dbGetProjects(),
    dbGetChapters: (id) => dbGetChapters(id),
    dbGetScenesByProject,
    readLastProjectId,
    readLastSceneId,
    startUpdateCheck: startAutoUpdateCheck,
    log: {
      info: (m) => logger.info(m, CONTEXT),
      warn: (m) => logger.warn(m, CONTEXT),
      error: (m) => logger.error(m, CONTEXT),
    },
    now: () => performance.now(),
    sleep: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
  };
}
