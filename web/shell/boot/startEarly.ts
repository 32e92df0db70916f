// The main window's early work with the real program behind it; kept apart
// from the bootstrap's other links so that the entry carries only these.
import { AI_KEY_SECURE_NAME, AI_KEYS_SECURE_NAME, prefetchSecureValue } from '../../data/functions/secureValues';
import { nativeDb } from '../../data/native/nativeDb';
import { loadAppSettings } from '../settings/storage';
import { startEarlyWork } from './earlyWork';

export function startMainWindowEarlyWork(): void {
  startEarlyWork({ initDb: () => nativeDb.init(), loadAppSettings });
  // The AI settings step reads both keys; the credential store's first answer is the slowest.
  prefetchSecureValue(AI_KEY_SECURE_NAME);
  prefetchSecureValue(AI_KEYS_SECURE_NAME);
}
