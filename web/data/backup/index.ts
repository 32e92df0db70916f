export {
  archiveFileName,
  buildArchive,
  readArchive,
  RestoreValidationError,
  sealedFileName,
  MAX_ARCHIVE_BYTES,
  type ArchiveInput,
  type BackupData,
  type BackupManifest,
  type RestorePreview,
} from './archive';
export { collectBackupLists, collectPreferences } from './collect';
export { validateForRestore, planRestore, type DomainCheck } from './restorePlan';
export { restoreBackup, SafetyCopyError, type RestoreOptions } from './restore';
export { writeSafetyCopy, SAFETY_COPY_PREFIX } from './safetyCopy';
