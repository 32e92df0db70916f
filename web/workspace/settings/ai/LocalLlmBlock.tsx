// The local model runner: its status, the recommended models to pull, the
// setup notes and, for another server, its address.
import { useI18n } from '../../../i18n';
import { isDesktop } from '../../../platform/native';
import { useAppStore } from '../../../shell/store';
import { Button, TextInput } from '../../../ui/kit';
import { RECOMMENDED_LOCAL_MODELS } from '../../ai/client';
import { defaultOllamaUrl } from '../../ai/client/providers';
import { RUNNER_DOWNLOAD_URL } from '../model';
import { SettingsBlock } from '../SettingsBlock';
import { SettingToggle } from '../SettingToggle';
import { saveRunnerPreferences } from './aiSave';
import { ExternalLink } from './ProviderBlocks';
import type { AiModuleState } from './useAiModule';

const onAndroid = () => typeof navigator !== 'undefined' && /Android/i.test(navigator.userAgent);

export function LocalLlmBlock({ module }: { module: AiModuleState }) {
  const { t } = useI18n();
  const autostart = useAppStore((s) => s.ai.ollamaAutostart);
  if (onAndroid()) {
    return (
      <SettingsBlock title={t('settings.localLlmTitle')} className="settings-local-llm">
        <p>{t('settings.localLlmAndroidNotice')}</p>
      </SettingsBlock>
    );
  }
  const download = <ExternalLink url={RUNNER_DOWNLOAD_URL}>{t('settings.ollamaDownload')}</ExternalLink>;
  return (
    <SettingsBlock title={t('settings.localLlmTitle')} className="settings-local-llm">
      <p>{t('settings.localLlmHero')}</p>
      <div className="settings-local-llm__app">
        <strong>{t('settings.localLlmRecommendedApp')}</strong>
        <p className="muted">{t('settings.localLlmRecommendedAppDesc')}</p>
        {download}
      </div>
      <p className={`local-llm-status ${module.status.tone === 'ok' ? 'ok' : 'bad'}`} role="status">
        {module.status.text}
      </p>
      <Button size="sm" variant="secondary" disabled={module.checking} onClick={() => void module.runnerCheck()}>
        {t('settings.localLlmTest')}
      </Button>
      <h4>{t('settings.localLlmRecommendedModels')}</h4>
      <ul className="settings-local-llm__models">
        {RECOMMENDED_LOCAL_MODELS.map((model) => (
          <li key={model.id}>
            <code>{model.id}</code>
            <span className="muted">{t(model.descriptionKey)}</span>
            <Button size="xs" variant="ghost" disabled={module.checking} onClick={() => void module.pull(model.id)}>
              {t('settings.localLlmPull')}
            </Button>
          </li>
        ))}
      </ul>
      <details>
        <summary>{t('settings.localLlmGuideTitle')}</summary>
        <ol>
          <li>
            {t('settings.localLlmGuide1')} {download}
          </li>
          <li>{t('settings.localLlmGuide2')}</li>
          <li>{t('settings.localLlmGuide3')}</li>
        </ol>
      </details>
      <details>
        <summary>{t('settings.localLlmWhyTitle')}</summary>
        <ul>
          <li>{t('settings.localLlmWhyPrivacy')}</li>
          <li>{t('settings.localLlmWhyRam')}</li>
          <li>{t('settings.localLlmWhySlow')}</li>
        </ul>
      </details>
      {isDesktop() && (
        <SettingToggle
          label={t('settings.localLlmAutostart')}
          checked={autostart}
          onChange={(on) => {
            useAppStore.getState().ai.setOllamaAutostart(on);
            void saveRunnerPreferences({ ollamaAutostart: on });
          }}
        />
      )}
      <details>
        <summary>{t('settings.localLlmAdvanced')}</summary>
        <p className="muted">{t('settings.localLlmAdvancedHint')}</p>
        <div className="settings-inline">
          <TextInput aria-label={t('settings.ollamaUrlLabel')} placeholder={defaultOllamaUrl()} value={module.runnerUrl} onChange={(e) => module.setRunnerUrl(e.target.value)} />
          <Button size="sm" variant="ghost" disabled={module.checking} onClick={() => void module.runnerCheck()}>
            {t('settings.ollamaRefresh')}
          </Button>
        </div>
      </details>
    </SettingsBlock>
  );
}
