// The window's one persistence engine and the functions the data layer, the
// frame and the update flow call.
import { PersistenceEngine } from './engine';

export const persistenceEngine = new PersistenceEngine();
const e = persistenceEngine;

export const registerDomain = e.registerDomain.bind(e);
export const getDomainDescriptor = e.getDomainDescriptor.bind(e);
export const loadAllDomains = e.loadAllDomains.bind(e);
export const registerDomainGetter = e.registerDomainGetter.bind(e);
export const registerDomainReceiver = e.registerDomainReceiver.bind(e);
export const markDomainDirty = e.markDomainDirty.bind(e);
export const scheduleFlush = e.scheduleFlush.bind(e);
export const flushDirtyDomains = e.flushDirtyDomains.bind(e);
export const persistenceFlushSync = e.persistenceFlushSync.bind(e);
export const saveDomain = e.saveDomain.bind(e);
export const restoreDomains = e.restoreDomains.bind(e);
export const restoreDomainsWithProgress = e.restoreDomainsWithProgress.bind(e);
export const readPersistenceJournal = e.readPersistenceJournal.bind(e);
export const discardPersistenceJournal = e.discardPersistenceJournal.bind(e);
export const recoverFromJournal = e.recoverFromJournal.bind(e);
export const detectInterruptedSave = e.detectInterruptedSave.bind(e);
export const checkStoredDomains = e.checkStoredDomains.bind(e);
export const installFlushTriggers = e.installFlushTriggers.bind(e);
export const flushIfFirstRun = e.flushIfFirstRun.bind(e);
export const getDirtyDomains = e.getDirtyDomains.bind(e);

export { PersistenceEngine, FLUSH_DEBOUNCE_MS, SAFETY_INTERVAL_MS, UnkeptDataError } from './engine';
export type { FlushResult, RestoreEntry, StoredDomainReport, EngineOptions } from './engine';
export {
  PersistenceDomainId,
  DomainRegistry,
  domainRegistry,
  createDomainRegistry,
  builtInDescriptors,
  storageKeyFor,
  DOMAIN_KEY_PREFIX,
} from './domains';
export type { DomainDescriptor, DomainShape } from './domains';
export type { PersistenceEnvelope } from './envelope';
export { readDomain, domainHasStoredText, domainKeys, domainWrites } from './storedDomains';
export { JOURNAL_KEY, type PersistenceJournal } from './journal';
export {
  subscribePersistenceStatus,
  getPersistenceStatus,
  reportPersistenceFault,
  clearPersistenceFault,
  getPersistenceProblem,
  type PersistenceStatus,
} from './status';
export { listQuarantined, QUARANTINE_PREFIX } from './quarantine';
export {
  AutoBackup,
  AUTO_BACKUP_FOLDER,
  backupFileName,
  planBackupPrune,
  getAutoBackupProblem,
  subscribeAutoBackupProblem,
  dismissAutoBackupProblem,
  type AutoBackupProblem,
} from './autoBackup';
