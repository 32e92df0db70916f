// A setting that is on or off: its row, with the kit's switch named by the label.
import type { ReactNode } from 'react';
import { useI18n } from '../../i18n';
import { Toggle } from '../../ui/kit';
import { SettingRow } from './SettingsBlock';

export interface SettingToggleProps {
  label: string;
  hint?: ReactNode;
  checked: boolean;
  disabled?: boolean;
  onChange(checked: boolean): void;
}

export function SettingToggle({ label, hint, checked, disabled, onChange }: SettingToggleProps) {
  const { t } = useI18n();
  return (
    <SettingRow label={label} hint={hint}>
      <Toggle label={label} checked={checked} disabled={disabled} onChange={onChange} onLabel={t('settings.toggleOn')} offLabel={t('settings.toggleOff')} />
    </SettingRow>
  );
}
