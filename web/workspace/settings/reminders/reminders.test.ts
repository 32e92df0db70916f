import {
  askNotificationPermission,
  cancelWritingReminder,
  nextReminderAt,
  notificationPermission,
  pendingWritingReminder,
  scheduleWritingReminder,
  sendNotification,
  type NotificationService,
  type PermissionState,
} from '.';

// The window's notification service is the test's stand-in; null: there is none.
const notifier = vi.hoisted(() => ({ service: null as import('.').NotificationService | null }));
vi.mock('./notificationService', () => ({ notificationService: () => notifier.service }));

// Local dates: 2026-03-06 is a Friday, 2026-03-09 a Monday.
const at = (day: number, hours: number, minutes: number, seconds = 0) => new Date(2026, 2, day, hours, minutes, seconds);
const WEEKDAYS = [1, 2, 3, 4, 5];
const EVERY_DAY = [0, 1, 2, 3, 4, 5, 6];

describe('nextReminderAt', () => {
  it.each([
    ['Friday 10:00, weekdays: Monday 09:00', at(6, 10, 0), '09:00', WEEKDAYS, at(9, 9, 0)],
    ['Monday 08:59, weekdays: today 09:00', at(9, 8, 59), '09:00', WEEKDAYS, at(9, 9, 0)],
    ['exactly at the time: not again today', at(9, 9, 0), '09:00', WEEKDAYS, at(10, 9, 0)],
    ['every day, after the time: tomorrow', at(6, 21, 30), '21:15', EVERY_DAY, at(7, 21, 15)],
    ['Sunday only, from a Sunday evening: a week on', at(8, 20, 0), '07:05', [0], at(15, 7, 5)],
  ])('%s', (_name, now, time, days, expected) => {
    expect(nextReminderAt(now, time, days)).toEqual(expected);
  });

  it('has nothing to offer without days or with a broken time', () => {
    expect(nextReminderAt(at(6, 10, 0), '09:00', [])).toBeNull();
    expect(nextReminderAt(at(6, 10, 0), 'nine', WEEKDAYS)).toBeNull();
  });
});

function standIn(permission: PermissionState, answer: PermissionState = permission) {
  const shown: [string, string][] = [];
  const service: NotificationService = {
    permissionState: async () => permission,
    requestPermission: async () => answer,
    show: async (title, body) => {
      shown.push([title, body]);
    },
  };
  notifier.service = service;
  return shown;
}

const plan = (overrides: Partial<Parameters<typeof scheduleWritingReminder>[0]> = {}) => ({
  enabled: true,
  time: '09:00',
  days: WEEKDAYS,
  title: 'Time to write',
  body: 'Your daily writing goal is waiting.',
  ...overrides,
});

describe('the reminder scheduler', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(at(6, 8, 58));
  });
  afterEach(() => {
    cancelWritingReminder();
    notifier.service = null;
    vi.useRealTimers();
  });

  it('shows the reminder at its time and arms the next one', async () => {
    const shown = standIn('granted');
    scheduleWritingReminder(plan());
    expect(pendingWritingReminder()).toEqual(at(6, 9, 0));
    await vi.advanceTimersByTimeAsync(60_000);
    expect(shown).toEqual([]);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(shown).toEqual([['Time to write', 'Your daily writing goal is waiting.']]);
    expect(pendingWritingReminder()).toEqual(at(9, 9, 0));
  });

  it('keeps one pending reminder: a new plan replaces it, turning off or no days removes it', async () => {
    const shown = standIn('granted');
    scheduleWritingReminder(plan());
    scheduleWritingReminder(plan({ time: '08:59' }));
    expect(pendingWritingReminder()).toEqual(at(6, 8, 59));
    scheduleWritingReminder(plan({ enabled: false }));
    expect(pendingWritingReminder()).toBeNull();
    scheduleWritingReminder(plan());
    scheduleWritingReminder(plan({ days: [] }));
    expect(pendingWritingReminder()).toBeNull();
    await vi.advanceTimersByTimeAsync(3 * 24 * 3600_000);
    expect(shown).toEqual([]);
  });

  it('stays scheduled but silent while notifications are blocked', async () => {
    const shown = standIn('denied');
    scheduleWritingReminder(plan());
    await vi.advanceTimersByTimeAsync(3 * 60_000);
    expect(shown).toEqual([]);
    expect(pendingWritingReminder()).toEqual(at(9, 9, 0));
  });

  it('fires once, not at the old hour, after the clock jumps past the time (a suspended machine)', async () => {
    const shown = standIn('granted');
    scheduleWritingReminder(plan());
    vi.setSystemTime(at(6, 9, 30));
    await vi.advanceTimersByTimeAsync(60_000);
    expect(shown).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(10 * 60_000);
    expect(shown).toHaveLength(1);
  });
});

describe('permission and sending', () => {
  afterEach(() => {
    notifier.service = null;
  });

  it('without a notification service: unknown, never granted, nothing sent', async () => {
    notifier.service = null;
    expect(await notificationPermission()).toBe('unknown');
    expect(await askNotificationPermission()).toBe(false);
    await expect(sendNotification('a', 'b')).resolves.toBeUndefined();
  });

  it.each([
    ['granted already', 'granted', 'denied', true],
    ['asked and granted', 'unknown', 'granted', true],
    ['asked and refused', 'unknown', 'denied', false],
  ] as const)('%s', async (_name, state, answer, granted) => {
    standIn(state, answer);
    expect(await askNotificationPermission()).toBe(granted);
  });

  it('answers unknown and sends nothing when the service fails', async () => {
    notifier.service = {
      permissionState: () => Promise.reject(new Error('no bus')),
      requestPermission: () => Promise.reject(new Error('no bus')),
      show: () => Promise.reject(new Error('no bus')),
    };
    expect(await notificationPermission()).toBe('unknown');
    expect(await askNotificationPermission()).toBe(false);
    await expect(sendNotification('a', 'b')).resolves.toBeUndefined();
  });
});
