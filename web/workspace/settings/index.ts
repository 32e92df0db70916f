// The Settings page, and the slots other features fill on it.
export { Settings, default } from './SettingsPage';
export { registerSettingsSection, type SettingsSlotId } from './slots';
