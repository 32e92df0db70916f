// The main window's early work with the real program behind it; kept apart
// from the bootstrap's other links so that the entry carries only these.
import { nativeDb } from '../../data/native/nativeDb';
import { loadAppSettings } from '../settings/storage';
import { startEarlyWork } from './earlyWork';

export function startMainWindowEarlyWork(): void {
  startEarlyWork({ initDb: () => nativeDb.init(), loadAppSettings });
}
