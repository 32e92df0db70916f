// The self-check of the diagnostics block: each item passes, warns or fails;
// none throws to the writer. The shell-service items only look that the
// service offers its function; they never call it.
import { fs, programs } from '../../../platform/services';
import { useAppStore } from '../../../shell/store';

export type CheckResult = 'pass' | 'warn' | 'fail';

const SELF_CHECK_KEY = '__qs_selfcheck__';

function storageRoundTrip(): CheckResult {
  try {
    localStorage.setItem(SELF_CHECK_KEY, 'ok');
    const back = localStorage.getItem(SELF_CHECK_KEY);
    localStorage.removeItem(SELF_CHECK_KEY);
    return back === 'ok' ? 'pass' : 'fail';
  } catch {
    return 'fail';
  }
}

const offers = (fn: unknown): CheckResult => (typeof fn === 'function' ? 'pass' : 'warn');

export async function runSelfCheck(): Promise<Record<string, CheckResult>> {
  const zip = await import('jszip').then(
    () => 'pass' as const,
    () => 'fail' as const,
  );
  return {
    'Storage read/write': storageRoundTrip(),
    'File service (write)': offers(fs.writeFile),
    'File service (read back)': offers(fs.readFile),
    'Shell service (open data folder)': offers(programs.openDataDir),
    'JSZip (backup/epub)': zip,
    'Projects loaded': useAppStore.getState().projects.projects.length > 0 ? 'pass' : 'warn',
  };
}
