// The Settings page, and the slots other features fill on it.
import { ManuscriptDataSection } from '../io/ui/ManuscriptDataSection';
import { registerSettingsSection } from './slots';

export { Settings, default } from './SettingsPage';
export { registerSettingsSection, type SettingsSlotId } from './slots';

// Export and import of the manuscript and of all data sit in the data section.
registerSettingsSection('data', ManuscriptDataSection);
