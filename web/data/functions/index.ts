// The data functions: the only way features read and change the records of
// the persistence domains.
export * from './types';
export { startDataLayer, ensureStarted } from './startup';
export { checkForEarlierData, localDataMissing, type EarlierDataProbe } from './firstRun';
export { profileProbe } from './earlierData';
export { defaultAiSettings, EMPTY_SCENE_CONTENT } from './context';
export * from './aiDefaults';
export * from './projects';
export * from './structure';
export * from './scenes';
export * from './codex';
export * from './aiSettings';
export * from './canvas';
export * from './timeline';
export * from './history';
export * from './calendar';
export * from './integrity';
export * from './replace';
export * from './comments';
export { scenePlainText, searchSnippet } from './sceneText';
export { takeSafetyBackup } from './safetyBackup';
export { dbRestoreWorkDomains, dbSnapshotWorkDomains, type WorkDomains, type WorkDomainName } from './allData';
