// Outside pages leave through the system's browser. Inside the desktop
// program that is the shell's open service; a new window of the program's own
// would be a web view that can reach the command bridge.
import logger from '../../platform/logger';
import { callService, errorText, isDesktop } from '../../platform/native';

const WEB_ADDRESS = /^https:\/\//i;

/** Resolves false when the address was refused or could not be opened. */
export async function openExternalUrl(url: string): Promise<boolean> {
  if (!WEB_ADDRESS.test(url)) return false;
  if (isDesktop()) {
    try {
      await callService('shell', 'open', { path: url });
      return true;
    } catch (error) {
      logger.warn(`external link not opened: ${errorText(error)}`, 'mobile');
      return false;
    }
  }
  // With noopener the browser hands back no window to check.
  window.open(url, '_blank', 'noopener,noreferrer');
  return true;
}
