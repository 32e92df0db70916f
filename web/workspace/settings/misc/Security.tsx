// What the program keeps safe, and only that: the AI keys sit in the system's
// keyring (in a plain browser, only for the session); the manuscripts are
// ordinary files and storage of this computer, not encrypted.
import { useI18n } from '../../../i18n';
import { isDesktop } from '../../../platform/native';
import { SettingsBlock } from '../SettingsBlock';

export function Security() {
  const { t } = useI18n();
  return (
    <SettingsBlock title={t('settings.securityTitle')} className="settings-security">
      <div className="settings-notice" role="note">
        <span className="settings-notice__icon" aria-hidden="true">
          🔒
        </span>
        <div>
          <strong>{t('settings.securityKeysTitle')}</strong>
          <p className="muted">{t(isDesktop() ? 'settings.securityKeysDescDesktop' : 'settings.securityKeysDescBrowser')}</p>
        </div>
      </div>
    </SettingsBlock>
  );
}
