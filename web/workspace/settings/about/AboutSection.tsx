// "About Quillstead": the program's build version, whether it looks for
// updates when it starts, and the product's privacy and terms pages.
import { useI18n } from '../../../i18n';
import { APP_VERSION } from '../../../platform/version';
import { productUrl } from '../../ai/client/providers';
import { ExternalLink } from '../ai/ProviderBlocks';
import { usePageSettings } from '../pageSettings';
import { SettingRow, SettingsBlock } from '../SettingsBlock';
import { SettingToggle } from '../SettingToggle';

/** The product's pages, under the product address this build was made with; none without one. */
export function productPage(page: 'privacy' | 'terms'): string | null {
  const base = productUrl().replace(/\/+$/, '');
  return base ? `${base}/${page}` : null;
}

export function AboutSection() {
  const { t } = useI18n();
  const { settings, change } = usePageSettings();
  const privacy = productPage('privacy');
  const terms = productPage('terms');
  return (
    <SettingsBlock title={t('settings.aboutTitle')} className="settings-about">
      <SettingRow label={t('settings.aboutVersion')}>
        <span data-testid="about-version">{APP_VERSION}</span>
      </SettingRow>
      {settings ? (
        <SettingToggle
          label={t('settings.autoUpdateCheck')}
          checked={settings.autoUpdateCheck !== false}
          onChange={(on) => void change({ autoUpdateCheck: on }, 'now')}
        />
      ) : null}
      {privacy && terms ? (
        <p className="settings-about__links">
          <ExternalLink url={privacy}>{t('settings.aboutPrivacyPolicy')}</ExternalLink>
          {' · '}
          <ExternalLink url={terms}>{t('settings.aboutTermsOfService')}</ExternalLink>
        </p>
      ) : null}
    </SettingsBlock>
  );
}
