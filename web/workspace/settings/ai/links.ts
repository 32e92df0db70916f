// Outside pages open in the system's browser, never in the program's window.
export { openBillingPage as openExternalPage } from '../../ai/stream/notices';

export function hostOf(url: string): string {
  try {
    return new URL(url).host;
  } catch {
    return url;
  }
}
