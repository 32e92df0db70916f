// Settings > About: the running version, the update check (by hand, and the
// switch for the one after start), the product's privacy and terms pages
// and, while a release is offered, its notes with the one action that fits:
// download, progress, restart, or where this copy cannot replace itself,
// the download page. A failed download stays in view until the next try.
import { useEffect, useState } from 'react';
import { useI18n } from '../../../i18n';
import { isDesktop } from '../../../platform/native';
import { app } from '../../../platform/services';
import { APP_VERSION } from '../../../platform/version';
import { useAppStore } from '../../../shell/store';
import { checkForUpdates, downloadAndInstallUpdate, restartAfterUpdate } from '../../../shell/update/updateFlow';
import { Button, ProgressBar } from '../../../ui/kit';
import { productUrl } from '../../ai/client/providers';
import { ExternalLink } from '../ai/ProviderBlocks';
import { usePageSettings } from '../pageSettings';
import { SettingRow, SettingsBlock } from '../SettingsBlock';
import { SettingToggle } from '../SettingToggle';

/** The product's pages, under the product address this build was made with; none without one. */
export function productPage(page: 'privacy' | 'terms' | 'download'): string | null {
  const base = productUrl().replace(/\/+$/, '');
  return base ? `${base}/${page}` : null;
}

/** The version of the program that is running: the native core's in the desktop program. */
function useRunningVersion(): string {
  const [version, setVersion] = useState(APP_VERSION);
  useEffect(() => {
    if (!isDesktop()) return;
    let live = true;
    app.getVersion().then(
      (native) => live && typeof native === 'string' && native && setVersion(native),
      () => {},
    );
    return () => {
      live = false;
    };
  }, []);
  return version;
}

function UpdateOffer() {
  const { t } = useI18n();
  const offer = useAppStore((s) => s.ui.updateAvailable);
  const downloading = useAppStore((s) => s.ui.updateDownloading);
  const progress = useAppStore((s) => s.ui.updateProgress);
  const ready = useAppStore((s) => s.ui.updateReady);
  const failure = useAppStore((s) => s.ui.updateFailure);
  const [restarting, setRestarting] = useState(false);
  if (!offer) return null;
  const percent = Math.min(100, Math.max(0, Math.round(progress)));
  const downloadPage = productPage('download');
  let action;
  if (!offer.selfUpdateSupported) {
    action = (
      <>
        <p className="muted settings-update__hint">{t('settings.updateManualHint')}</p>
        {downloadPage ? <ExternalLink url={downloadPage}>{t('settings.updateDownloadManually')}</ExternalLink> : null}
      </>
    );
  } else if (ready) {
    action = (
      <Button
        variant="primary"
        disabled={restarting}
        onClick={() => {
          setRestarting(true);
          void restartAfterUpdate().finally(() => setRestarting(false));
        }}
      >
        {t('settings.updateRestart')}
      </Button>
    );
  } else if (downloading) {
    action = (
      <>
        <Button disabled>{t('settings.updateDownloading', { p: percent })}</Button>
        <ProgressBar value={percent} label={t('settings.updateDownloading', { p: percent })} />
      </>
    );
  } else {
    action = (
      <Button variant="primary" onClick={() => void downloadAndInstallUpdate()}>
        {t('settings.updateDownloadInstall')}
      </Button>
    );
  }
  return (
    <SettingsBlock title={t('settings.updateAvailable', { version: offer.version })} className="settings-update">
      {/* The notes are shown as the text they are: nothing in them is ever run or rendered as markup. */}
      {offer.notes ? (
        <pre className="settings-update__notes" aria-label={t('settings.updateChangelog')}>
          {offer.notes}
        </pre>
      ) : null}
      {failure && !downloading ? (
        <div className="settings-update__failure" role="alert">
          <strong>{t('settings.updateError')}</strong> {failure}
        </div>
      ) : null}
      <div className="settings-update__action">{action}</div>
    </SettingsBlock>
  );
}

export function AboutSection() {
  const { t } = useI18n();
  const { settings, change } = usePageSettings();
  const version = useRunningVersion();
  const [checking, setChecking] = useState(false);
  const privacy = productPage('privacy');
  const terms = productPage('terms');
  const check = async () => {
    setChecking(true);
    try {
      await checkForUpdates(true);
    } finally {
      setChecking(false);
    }
  };
  return (
    <>
      <SettingsBlock title={t('settings.aboutTitle')} className="settings-about">
        <SettingRow label={t('settings.aboutVersion')}>
          <span className="settings-about__version" data-testid="about-version">
            {version}
          </span>
        </SettingRow>
        <SettingRow label={t('settings.checkForUpdates')}>
          <Button disabled={checking} onClick={() => void check()}>
            {checking ? t('settings.updateChecking') : t('settings.checkForUpdates')}
          </Button>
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
      <UpdateOffer />
    </>
  );
}
