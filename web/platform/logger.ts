// The front end's one levelled logger. Entries that pass the minimum level are
// printed as one styled console line and kept in memory for "Export logs",
// the diagnostics file and backup archives.
import { redactText, redactValue } from './redact';

export type LogLevel = 'debug' | 'info' | 'warn' | 'error';

export interface LogEntry {
  timestamp: string;
  level: LogLevel;
  message: string;
  context: string;
  data?: unknown;
}

export const levelPriority: Record<LogLevel, number> = { debug: 0, info: 1, warn: 2, error: 3 };

/** Debug builds log every keystroke's cache traffic; keep memory bounded. */
export const MAX_KEPT_ENTRIES = 2000;

const LEVEL_MARK: Record<LogLevel, { text: string; colour: string }> = {
  debug: { text: '🔧 DEBUG   ', colour: '#00aa00' },
  info: { text: 'ℹ️  INFO    ', colour: '#0099ff' },
  warn: { text: '⚠️  WARN    ', colour: '#ffaa00' },
  error: { text: '❌ ERROR   ', colour: '#ff4444' },
};

export interface BuildFlags {
  dev?: boolean;
  prod?: boolean;
  debug?: string;
}

export function minLevelForBuild(flags: BuildFlags): LogLevel {
  if (flags.dev || flags.debug === 'true') return 'debug';
  if (flags.prod) return 'warn';
  return 'info';
}

function currentBuildFlags(): BuildFlags {
  const env = (import.meta as { env?: Record<string, unknown> }).env ?? {};
  return { dev: env.DEV === true, prod: env.PROD === true, debug: env.VITE_DEBUG as string | undefined };
}

/** The three styled segments of the console line, then the data when there is some. */
export function consoleArgs(entry: LogEntry, contextGiven: boolean): unknown[] {
  const mark = LEVEL_MARK[entry.level];
  const time = entry.timestamp.slice(11, 19);
  const where = contextGiven ? ` [${entry.context}]` : '';
  const args: unknown[] = [
    `%c${mark.text}%c${time}${where}%c ${entry.message}`,
    `color: ${mark.colour}; font-weight: bold;`,
    'color: #888;',
    'color: #aaa;',
  ];
  if (entry.data !== undefined) args.push(entry.data);
  return args;
}

export class Logger {
  readonly name = 'Quillstead';
  logs: LogEntry[] = [];
  minLevel: LogLevel;
  readonly levelPriority = levelPriority;

  constructor(minLevel: LogLevel = minLevelForBuild(currentBuildFlags())) {
    this.minLevel = minLevel;
  }

  shouldLog(level: LogLevel): boolean {
    return levelPriority[level] >= levelPriority[this.minLevel];
  }

  setLevel(level: LogLevel): void {
    if (level in levelPriority) this.minLevel = level;
  }

  log(level: LogLevel, message: string, context?: string, data?: unknown): void {
    try {
      if (!this.shouldLog(level)) return;
      const entry: LogEntry = {
        timestamp: new Date().toISOString(),
        level,
        message: redactText(String(message)),
        context: context || this.name,
      };
      if (data !== undefined) entry.data = redactValue(data);
      this.logs.push(entry);
      if (this.logs.length > MAX_KEPT_ENTRIES) this.logs.splice(0, this.logs.length - MAX_KEPT_ENTRIES);
      const print = console[level] ?? console.log;
      print.apply(console, consoleArgs(entry, Boolean(context)));
    } catch {
      // Logging must never be the reason a caller fails.
    }
  }

  debug(message: string, context?: string, data?: unknown): void {
    this.log('debug', message, context, data);
  }
  info(message: string, context?: string, data?: unknown): void {
    this.log('info', message, context, data);
  }
  warn(message: string, context?: string, data?: unknown): void {
    this.log('warn', message, context, data);
  }
  error(message: string, context?: string, data?: unknown): void {
    this.log('error', message, context, data);
  }

  getLogs(): LogEntry[] {
    return this.logs.slice();
  }

  clear(): void {
    this.logs = [];
  }

  exportJSON(): string {
    return JSON.stringify(this.logs, null, 2);
  }

  time(label: string, context?: string): { end: () => number } {
    const started = performance.now();
    return {
      end: () => {
        const duration = Math.round((performance.now() - started) * 100) / 100;
        this.debug(`${label} completed in ${duration}ms`, context, { duration });
        return duration;
      },
    };
  }
}

const logger = new Logger();
export { logger };
export default logger;
