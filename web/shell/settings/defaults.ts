// The writer's preferences and their defaults, in the order they are written
// to app-settings.json.

export type LocaleId = 'en' | 'ru' | 'ua' | 'zh' | 'ar' | (string & {});

export type DetachablePage = 'codex' | 'planning' | 'canvas' | 'comments';
export type DetachedPages = Record<DetachablePage, boolean>;

export interface ShortcutMap {
  saveScene: string;
  globalSearch: string;
  focusMode: string;
  newScene: string;
}

export interface AppSettings {
  locale: LocaleId;
  localeSetByUser: boolean;
  onboardingComplete: boolean;
  reduceMotion: boolean;
  dyslexiaFont: boolean;
  highContrast: boolean;
  theme: string;
  canvasEdgeType: string;
  dailyGoal: number;
  fontFamily: string;
  fontSize: number;
  uiFontSize: number;
  showDailyPrompt: boolean;
  reminderEnabled: boolean;
  reminderTime: string;
  reminderDays: number[];
  bubbleMenuEnabled: boolean;
  bubbleMenuSize: number;
  tourEnabled: boolean;
  shortcuts?: Partial<ShortcutMap>;
  swipeNavEnabled: boolean;
  penName: string;
  rightPanelDetached: boolean;
  detachedPages: DetachedPages;
  detachHintDismissed: boolean;
  autoUpdateCheck: boolean;
  /** Keys written by other versions are carried along untouched. */
  [unknownKey: string]: unknown;
}

export const DEFAULT_DETACHED_PAGES: Readonly<DetachedPages> = Object.freeze({
  codex: false,
  planning: false,
  canvas: false,
  comments: false,
});

/** Every known key in file order; `shortcuts` is written only when set. */
export const APP_SETTINGS_KEYS = [
  'locale',
  'localeSetByUser',
  'onboardingComplete',
  'reduceMotion',
  'dyslexiaFont',
  'highContrast',
  'theme',
  'canvasEdgeType',
  'dailyGoal',
  'fontFamily',
  'fontSize',
  'uiFontSize',
  'showDailyPrompt',
  'reminderEnabled',
  'reminderTime',
  'reminderDays',
  'bubbleMenuEnabled',
  'bubbleMenuSize',
  'tourEnabled',
  'shortcuts',
  'swipeNavEnabled',
  'penName',
  'rightPanelDetached',
  'detachedPages',
  'detachHintDismissed',
  'autoUpdateCheck',
] as const;

export type KnownSettingKey = (typeof APP_SETTINGS_KEYS)[number];

export function defaultAppSettings(): AppSettings {
  return {
    locale: 'en',
    localeSetByUser: false,
    onboardingComplete: false,
    reduceMotion: false,
    dyslexiaFont: false,
    highContrast: false,
    theme: 'literary-dark',
    canvasEdgeType: 'smoothstep',
    dailyGoal: 1000,
    fontFamily: '',
    fontSize: 16,
    uiFontSize: 16,
    showDailyPrompt: true,
    reminderEnabled: false,
    reminderTime: '09:00',
    reminderDays: [1, 2, 3, 4, 5],
    bubbleMenuEnabled: true,
    bubbleMenuSize: 13,
    tourEnabled: true,
    swipeNavEnabled: true,
    penName: '',
    rightPanelDetached: false,
    detachedPages: { ...DEFAULT_DETACHED_PAGES },
    detachHintDismissed: false,
    autoUpdateCheck: true,
  };
}
