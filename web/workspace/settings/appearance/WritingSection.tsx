// The pen name and the collaboration warnings.
import { useId } from 'react';
import { useI18n } from '../../../i18n';
import { useAppStore } from '../../../shell/store';
import { TextInput } from '../../../ui/kit';
import { PEN_NAME_MAX } from '../model';
import { usePageSettings } from '../pageSettings';
import { SettingRow, SettingsBlock } from '../SettingsBlock';
import { SettingToggle } from '../SettingToggle';

export function WritingSection() {
  const { t } = useI18n();
  const { settings, change } = usePageSettings();
  const warnings = useAppStore((s) => s.collab.showEditingWarnings);
  const penId = useId();
  if (!settings) return null;
  return (
    <SettingsBlock title={t('settings.writingTitle')} description={t('settings.writingDesc')} className="settings-writing">
      <SettingRow label={t('settings.penNameLabel')} hint={t('settings.penNameDesc')} htmlFor={penId}>
        <TextInput
          id={penId}
          maxLength={PEN_NAME_MAX}
          placeholder={t('settings.penNamePlaceholder')}
          value={settings.penName}
          onChange={(e) => void change({ penName: e.target.value.slice(0, PEN_NAME_MAX) }, 'merged', 'settings:pen-name-changed')}
        />
      </SettingRow>
      <SettingToggle
        label={t('settings.showEditingWarnings')}
        hint={t('settings.showEditingWarningsDesc')}
        checked={warnings}
        onChange={(on) => useAppStore.getState().collab.setShowEditingWarnings(on)}
      />
    </SettingsBlock>
  );
}
