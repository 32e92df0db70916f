// The privacy block under the backup controls: the usage-data switch. Its
// texts are the same in every language.
import { useState } from 'react';
import { useI18n } from '../../../i18n';
import { Toggle } from '../../../ui/kit';
import { isTelemetryEnabled, setTelemetryEnabled } from './privacy';

const USAGE_LABEL = 'Share anonymous usage data';
const USAGE_HINT = 'Helps us improve Quillstead. No personal data or manuscript content is ever collected.';

export function PrivacyBlock() {
  const { t } = useI18n();
  const [enabled, setEnabled] = useState(isTelemetryEnabled);
  const toggle = (on: boolean) => {
    setTelemetryEnabled(on);
    setEnabled(on);
  };
  return (
    <section className="settings-block is-open settings-privacy" id="privacy">
      <h3 className="settings-privacy__title">{t('settings.navPrivacy')}</h3>
      <div className="settings-row">
        <Toggle label={USAGE_LABEL} checked={enabled} onChange={toggle} onLabel={t('settings.toggleOn')} offLabel={t('settings.toggleOff')} />
        <div>
          <div className="settings-row__label">{USAGE_LABEL}</div>
          <div className="muted settings-row__hint">{USAGE_HINT}</div>
        </div>
      </div>
    </section>
  );
}
