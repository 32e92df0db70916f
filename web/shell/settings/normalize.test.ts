import { APP_SETTINGS_KEYS, defaultAppSettings } from './defaults';
import { normalizeAppSettings } from './normalize';

describe('normalizeAppSettings', () => {
  it.each([
    ['nothing stored gives the defaults', undefined, {}],
    ['a non-object gives the defaults', '"text"', {}],
    ['an unknown theme id becomes literary-dark', { theme: 'solarized' }, { theme: 'literary-dark' }],
    ['an empty theme becomes literary-dark', { theme: '' }, { theme: 'literary-dark' }],
    ['a built-in theme is kept', { theme: 'paper-light' }, { theme: 'paper-light' }],
    ['a writer theme is kept', { theme: 'user:my-night' }, { theme: 'user:my-night' }],
    [
      'detachedPages with only codex fills the other three',
      { detachedPages: { codex: true } },
      { detachedPages: { codex: true, planning: false, canvas: false, comments: false } },
    ],
    ['stored values overlay the defaults', { dailyGoal: 500, penName: 'R. Vale' }, { dailyGoal: 500, penName: 'R. Vale' }],
    ['a wrongly typed value falls back', { dailyGoal: 'lots', fontSize: -3, reminderTime: '9am' }, {}],
    ['weekdays outside 0..6 fall back', { reminderDays: [1, 9] }, {}],
    ['numbers that are not finite integers fall back', { dailyGoal: Number.NaN, fontSize: Number.POSITIVE_INFINITY, uiFontSize: 12.5 }, {}],
    ['an empty locale falls back', { locale: '' }, {}],
    ['shortcuts with a non-text value fall back', { shortcuts: { saveScene: 5 } }, {}],
    ['a list is no settings object', [{ dailyGoal: 500 }], {}],
    ['a detachedPages flag that is not a boolean stays false', { detachedPages: { codex: 'yes', canvas: true } }, { detachedPages: { codex: false, planning: false, canvas: true, comments: false } }],
    ['shortcuts are kept when set', { shortcuts: { saveScene: 'Ctrl+Shift+S' } }, { shortcuts: { saveScene: 'Ctrl+Shift+S' } }],
  ])('%s', (_name, stored, changes) => {
    expect(normalizeAppSettings(stored)).toEqual({ ...defaultAppSettings(), ...changes });
  });

  it('writes known keys in file order and keeps unknown keys after them', () => {
    const result = normalizeAppSettings({ futureFlag: 1, autoUpdateCheck: false, shortcuts: { newScene: 'Alt+N' }, locale: 'ru' });
    expect(Object.keys(result)).toEqual([...APP_SETTINGS_KEYS, 'futureFlag']);
    expect(result.futureFlag).toBe(1);
  });

  it('leaves shortcuts absent unless stored', () => {
    expect('shortcuts' in normalizeAppSettings({})).toBe(false);
  });

  it('does not share nested objects with the stored value', () => {
    const stored = { reminderDays: [1, 2], detachedPages: { codex: true } };
    const result = normalizeAppSettings(stored);
    result.reminderDays.push(3);
    result.detachedPages.canvas = true;
    expect(stored).toEqual({ reminderDays: [1, 2], detachedPages: { codex: true } });
  });
});
