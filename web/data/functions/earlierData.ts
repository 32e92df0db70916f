// Where a profile's earlier data shows besides the local domains: projects in
// the native database, and files in the automatic-backup folder.
import { nativeDb } from '../native/nativeDb';
import { AUTO_BACKUP_FOLDER } from '../persistence/autoBackup';
import { isDesktop } from '../../platform/native';
import { fs } from '../../platform/services';
import type { EarlierDataProbe } from './firstRun';

export const profileProbe: EarlierDataProbe = {
  nativeProjectCount: async () => Number((await nativeDb.getGlobalStats()).total_projects) || 0,
  backupsPresent: async () => {
    if (!isDesktop()) return false;
    // Paths are relative to the data directory; a missing folder fails the read.
    return (await fs.readDir(AUTO_BACKUP_FOLDER)).some((entry) => entry.isFile);
  },
};
