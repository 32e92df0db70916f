// The main window's early work with the real program behind it; kept apart
// from the bootstrap's other links so that the entry carries only these.
import { AI_KEY_SECURE_NAME, AI_KEYS_SECURE_NAME, prefetchSecureValue } from '../../data/functions/secureValues';
import { profileProbe } from '../../data/functions/earlierData';
import { nativeDb } from '../../data/native/nativeDb';
import { loadAppSettings } from '../settings/storage';
import { loadBuiltInFonts } from '../theme/fontFamilies';
import { startEarlyWork } from './earlyWork';

export function startMainWindowEarlyWork(): void {
  startEarlyWork({ initDb: () => nativeDb.init(), loadAppSettings, ...(storeLooksEmpty() ? profileProbe : {}) });
  // The AI settings step reads both keys; the credential store's first answer is the slowest.
  prefetchSecureValue(AI_KEY_SECURE_NAME);
  prefetchSecureValue(AI_KEYS_SECURE_NAME);
  loadBuiltInFonts();
}

/**
 * A first start (no stored projects) asks whether the profile held data
 * elsewhere before it seeds the tutorial; the answers are asked for here then.
 * Only a guess of which starts will ask: the bootstrap decides on the stored
 * domains themselves, and asks afresh whatever was not asked here.
 */
function storeLooksEmpty(): boolean {
  try {
    return localStorage.getItem('quillstead:db:projects') === null;
  } catch {
    return false;
  }
}
