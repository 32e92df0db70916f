// The Settings page, and the slots other features fill on it.
import { ManuscriptDataSection } from '../io/ui/ManuscriptDataSection';
import { AboutSection } from './about/AboutSection';
import { PrivacyBlock } from './about/PrivacyBlock';
import { registerSettingsSection } from './slots';

export { Settings, default } from './SettingsPage';
export { registerSettingsSection, type SettingsSlotId } from './slots';

// Export and import of the manuscript and of all data sit in the data section.
registerSettingsSection('data', ManuscriptDataSection);
// The privacy block below the backups; About: the version, the update
// check and a pending update's notes and action.
registerSettingsSection('privacy', PrivacyBlock);
registerSettingsSection('about', AboutSection);
