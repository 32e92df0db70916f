export * from './defaults';
export { normalizeAppSettings, normalizeDetachedPages } from './normalize';
export { normalizeThemeId, isBuiltInThemeId, isUserThemeId, BUILT_IN_THEME_IDS, DEFAULT_THEME_ID } from './themeId';
export { detectLocale, localeFromLanguages } from './detectLocale';
export {
  loadAppSettings,
  saveAppSettings,
  serializeAppSettings,
  APP_SETTINGS_FILE,
  APP_SETTINGS_MIRROR_KEY,
  APP_SETTINGS_FILE_STALE_KEY,
  COPY_KEYS,
  type SaveStatusText,
  type SaveStatusCallback,
  type SettingsChange,
} from './storage';
export { queueAppSettingsSave, flushQueuedAppSettings, SETTINGS_SAVE_DEBOUNCE_MS } from './queue';
