// A quick look at the stores at start; problems go to the log only.
import logger from '../../platform/logger';

export interface HealthReport {
  db: 'ok' | 'error';
  settings: 'ok' | 'error';
  errors: string[];
}

const LEGACY_KEYS = ['quillstead:projects', 'quillstead:scenes', 'quillstead:settings'];
const CONTEXT = 'HealthCheck';

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

export async function runHealthCheck(getProjects: () => Promise<unknown>, storage: () => Storage = () => localStorage): Promise<HealthReport> {
  const report: HealthReport = { db: 'ok', settings: 'ok', errors: [] };
  try {
    await getProjects();
  } catch (error) {
    const msg = messageOf(error);
    report.db = 'error';
    report.errors.push(`DB: ${msg}`);
    logger.error('DB check failed', CONTEXT, { msg });
  }
  for (const key of LEGACY_KEYS) {
    let raw: string | null = null;
    try {
      raw = storage().getItem(key);
    } catch {
      continue;
    }
    if (raw === null) continue;
    try {
      JSON.parse(raw);
    } catch (error) {
      const msg = messageOf(error);
      report.settings = 'error';
      report.errors.push(`Settings schema: ${msg}`);
      logger.error('Settings schema invalid', CONTEXT, { msg });
      break;
    }
  }
  if (report.errors.length === 0) logger.info('All systems OK', CONTEXT);
  else logger.warn(`${report.errors.length} health check issue(s) detected`, CONTEXT, { errors: report.errors });
  return report;
}
