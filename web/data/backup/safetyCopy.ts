// The copy of the present library a restore writes before it changes
// anything: by the program itself (no dialog the writer could cancel) into
// backups/ in the desktop program, else kept aside in local storage; then
// read back and compared byte for byte. Only a copy that reads back whole
// lets the restore go on.
import logger from '../../platform/logger';
import { base64ToBytes, bytesToBase64 } from '../../platform/base64';
import { isDesktop } from '../../platform/native';
import { fs } from '../../platform/services';
import { AUTO_BACKUP_FOLDER } from '../persistence';
import { keepAside } from '../persistence/quarantine';

export const SAFETY_COPY_PREFIX = 'pre-restore_';

function same(a: Uint8Array, b: Uint8Array): boolean {
  return a.length === b.length && a.every((byte, i) => byte === b[i]);
}

/** Answers where the copy is; throws when it could not be written or did not read back whole. */
export async function writeSafetyCopy(archiveName: string, bytes: Uint8Array): Promise<string> {
  const name = `${SAFETY_COPY_PREFIX}${archiveName}`;
  const base64 = bytesToBase64(bytes);
  if (isDesktop()) {
    const path = `${AUTO_BACKUP_FOLDER}/${name}`;
    await fs.mkdir(AUTO_BACKUP_FOLDER).catch(() => undefined);
    await fs.writeFile(path, base64);
    const back = base64ToBytes(await fs.readFile(path));
    if (!same(back, bytes)) throw new Error(`${path} did not read back as written`);
    logger.info(`pre-restore backup written: ${path}`, 'settings');
    return path;
  }
  const key = keepAside(name, base64);
  if (!key || localStorage.getItem(key) !== base64) throw new Error('the pre-restore backup could not be kept in this browser');
  return key;
}
