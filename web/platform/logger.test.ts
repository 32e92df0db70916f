import { consoleArgs, Logger, MAX_KEPT_ENTRIES, minLevelForBuild, type LogEntry } from './logger';
import { REDACTED, redactValue } from './redact';

function quietLogger(level: ConstructorParameters<typeof Logger>[0]) {
  for (const method of ['debug', 'info', 'warn', 'error'] as const) {
    vi.spyOn(console, method).mockImplementation(() => {});
  }
  return new Logger(level);
}

afterEach(() => vi.restoreAllMocks());

describe('minimum level by build', () => {
  it.each([
    [{ dev: true }, 'debug'],
    [{ prod: true, debug: 'true' }, 'debug'],
    [{ prod: true }, 'warn'],
    [{}, 'info'],
  ] as const)('%o starts at %s', (flags, level) => {
    expect(minLevelForBuild(flags)).toBe(level);
  });

  it('keeps nothing below the minimum, so a release log holds warnings and errors only', () => {
    const log = quietLogger('warn');
    log.debug('d');
    log.info('i');
    log.warn('w');
    log.error('e');
    expect(log.getLogs().map((e) => e.level)).toEqual(['warn', 'error']);
    expect(console.info).not.toHaveBeenCalled();
  });

  it('exports an empty log as "[]" and a kept entry as two-space JSON', () => {
    const log = quietLogger('warn');
    log.info('dropped');
    expect(log.exportJSON()).toBe('[]');
    log.warn('kept', 'Auth', { n: 1 });
    expect(log.exportJSON()).toContain('\n  {\n    "timestamp"');
  });
});

describe('kept entries', () => {
  it('names the logger as context when the call gives none, but prints no brackets', () => {
    const log = quietLogger('debug');
    log.info('[bootstrap] ready');
    const [entry] = log.getLogs();
    expect(entry.context).toBe('Quillstead');
    const [line] = (console.info as unknown as { mock: { calls: unknown[][] } }).mock.calls[0] as string[];
    expect(line).not.toContain('[Quillstead]');
    expect(line).toMatch(/^%cℹ️ {2}INFO {4}%c\d\d:\d\d:\d\d%c \[bootstrap\] ready$/);
  });

  it('keeps only the newest entries beyond the cap', () => {
    const log = quietLogger('debug');
    for (let i = 0; i < MAX_KEPT_ENTRIES + 5; i += 1) log.debug(`n${i}`);
    const logs = log.getLogs();
    expect(logs).toHaveLength(MAX_KEPT_ENTRIES);
    expect(logs[0].message).toBe('n5');
    expect(logs.at(-1)!.message).toBe(`n${MAX_KEPT_ENTRIES + 4}`);
  });

  it('time().end logs the duration at debug level', () => {
    const log = quietLogger('debug');
    const ms = log.time('load', 'HealthCheck').end();
    const [entry] = log.getLogs();
    expect(entry.message).toBe(`load completed in ${ms}ms`);
    expect(entry.data).toEqual({ duration: ms });
  });

  it('never throws, even for data that cannot be copied', () => {
    const log = quietLogger('debug');
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    expect(() => log.error('boom', 'X', cyclic)).not.toThrow();
    expect(log.getLogs()[0].data).toEqual({ self: '[circular]' });
  });
});

describe('console line', () => {
  const entry: LogEntry = { timestamp: '2025-03-01T10:15:30.123Z', level: 'warn', message: 'disk', context: 'Auth', data: { a: 1 } };

  it('prints the level mark, time and context, then the message and data', () => {
    expect(consoleArgs(entry, true)).toEqual([
      '%c⚠️  WARN    %c10:15:30 [Auth]%c disk',
      'color: #ffaa00; font-weight: bold;',
      'color: #888;',
      'color: #aaa;',
      { a: 1 },
    ]);
  });
});

describe('redaction of secrets', () => {
  it.each([
    ['apiKey', { apiKey: 'sk-123' }, { apiKey: REDACTED }],
    ['nested provider keys', { ai: { openaiApiKey: 'sk-1', model: 'gpt' } }, { ai: { openaiApiKey: REDACTED, model: 'gpt' } }],
    ['tokens and passwords', { accessToken: 'a', refresh_token: 'r', password: 'p' }, { accessToken: REDACTED, refresh_token: REDACTED, password: REDACTED }],
    ['headers', { headers: { Authorization: 'Bearer abc', 'X-Request-ID': 'qs_1' } }, { headers: { Authorization: REDACTED, 'X-Request-ID': 'qs_1' } }],
    ['counters stay readable', { maxTokens: 800, tokenCount: 3 }, { maxTokens: 800, tokenCount: 3 }],
    ['storage keys are locations', { key: 'quillstead:db:scenes' }, { key: 'quillstead:db:scenes' }],
    ['a bare key is a secret', { key: 'AIza-abc' }, { key: REDACTED }],
    ['inline bearer in text', { msg: 'sent Authorization: Bearer abc.def' }, { msg: `sent Authorization: Bearer ${REDACTED}` }],
    ['query-string key', { url: 'https://x.test/v1?key=AIza123&alt=sse' }, { url: `https://x.test/v1?key=${REDACTED}&alt=sse` }],
    ['errors become name and message', { error: new TypeError('bad') }, { error: { name: 'TypeError', message: 'bad' } }],
    ['e-mail addresses', { msg: 'signed in as ana.lee+qs@mail.example.org' }, { msg: `signed in as ${REDACTED}` }],
    ['a provider key pasted into a message', { msg: 'provider said: invalid sk-proj-AbCdEf123456789 given' }, { msg: `provider said: invalid ${REDACTED} given` }],
  ])('%s', (_name, input, expected) => {
    expect(redactValue(input)).toEqual(expected);
  });

  it('redacts before the entry is kept and before it is printed', () => {
    const log = quietLogger('debug');
    log.warn('provider failed with token=abc123', 'APIClient', { apiKey: 'sk-live' });
    const [entry] = log.getLogs();
    expect(entry.message).toBe(`provider failed with token=${REDACTED}`);
    expect(entry.data).toEqual({ apiKey: REDACTED });
    expect(JSON.stringify((console.warn as unknown as { mock: { calls: unknown[] } }).mock.calls)).not.toContain('sk-live');
  });
});
