// The provider cards, the key block of a cloud provider and the model select.
import { useEffect, useId } from 'react';
import { useI18n } from '../../../i18n';
import { useAppStore } from '../../../shell/store';
import { Button, Select, TextInput } from '../../../ui/kit';
import { apiClient, billingUrlFor, modelDisplayName, modelsFor, type ProviderId } from '../../ai/client';
import { KEY_PAGES, PROVIDER_CARDS } from '../model';
import { SettingsBlock } from '../SettingsBlock';
import { saveAiPreferences, saveApiKeysSoon } from './aiSave';
import { hostOf, openExternalPage } from './links';
import type { AiModuleState } from './useAiModule';

export function ExternalLink({ url, children }: { url: string; children?: string }) {
  return (
    <a
      href={url}
      target="_blank"
      rel="noopener noreferrer"
      onClick={(event) => {
        event.preventDefault();
        openExternalPage(url);
      }}
    >
      {children ?? hostOf(url)}
    </a>
  );
}

export function ProviderBlock({ module }: { module: AiModuleState }) {
  const { t } = useI18n();
  const provider = useAppStore((s) => s.ai.provider);
  const apiKeys = useAppStore((s) => s.ai.apiKeys);
  return (
    <SettingsBlock title={t('settings.providerTitle')} description={t('settings.providerSectionDesc')} className="settings-providers">
      <div className="provider-cards" role="radiogroup" aria-label={t('settings.providerTitle')}>
        {PROVIDER_CARDS.map((card) => (
          <button
            key={card.id}
            type="button"
            role="radio"
            aria-checked={provider === card.id}
            className={`provider${provider === card.id ? ' active' : ''}`}
            data-provider={card.id}
            onClick={() => module.chooseProvider(card.id)}
          >
            <span className="provider__icon" aria-hidden="true">
              {card.icon}
            </span>
            <span className="provider__title">{card.titleKey ? t(card.titleKey) : card.title}</span>
            <span className="provider__desc muted">{t(card.descKey)}</span>
            {card.id !== 'Ollama' && apiKeys[card.id] ? <span className="provider__saved">{t('settings.keySaved')}</span> : null}
          </button>
        ))}
      </div>
    </SettingsBlock>
  );
}

function ConnectionLine({ module }: { module: AiModuleState }) {
  const { t } = useI18n();
  const tone = module.status.tone === 'ok' ? 'is-connected' : 'is-disconnected';
  return (
    <p className={`ai-connection-status ${tone}`} role="status">
      {module.status.text}
      {module.balance !== null ? ` · ${t('settings.balance', { amount: module.balance.toFixed(2) })}` : ''}
    </p>
  );
}

export function KeyBlock({ module }: { module: AiModuleState }) {
  const { t } = useI18n();
  const provider = useAppStore((s) => s.ai.provider) as Exclude<ProviderId, 'Ollama'>;
  const apiKey = useAppStore((s) => s.ai.apiKey);
  const keyId = useId();
  const page = KEY_PAGES[provider];
  if (!page) return null;

  // The writer's own action, and the only one on this page that stores a key.
  const typeKey = (key: string) => {
    const { setApiKey, setApiKeys, apiKeys } = useAppStore.getState().ai;
    setApiKey(key);
    if (key === '') {
      const rest = { ...apiKeys };
      delete rest[provider];
      setApiKeys(rest);
    }
    apiClient.setApiKey(key);
    saveApiKeysSoon();
  };

  return (
    <SettingsBlock title={t('settings.apiKey')} className="settings-key">
      <div className="settings-inline">
        <TextInput
          id={keyId}
          className="settings-key__field"
          type="password"
          autoComplete="off"
          spellCheck={false}
          aria-label={t('settings.apiKey')}
          placeholder={t('settings.apiKeyPlaceholder')}
          value={apiKey}
          onChange={(e) => typeKey(e.target.value)}
        />
        <Button size="sm" variant="secondary" disabled={module.checking} onClick={() => void module.checkConnection()}>
          {module.checking ? t('settings.checking') : t('settings.checkConnection')}
        </Button>
      </div>
      <ConnectionLine module={module} />
      <p className="muted settings-key__hint">
        {t('settings.apiKeyGoTo')} <ExternalLink url={page.url} />
      </p>
      <details className="settings-key__where">
        <summary>{t('settings.whereApiKey')}</summary>
        <ol>
          <li>
            {t('settings.apiKeyGoTo')} <ExternalLink url={page.url} />
          </li>
          <li>{t('settings.apiKeyCreate')}</li>
          <li>{t('settings.apiKeyPaste')}</li>
        </ol>
        <p className="muted">
          {t(page.noteKey)} {page.billing ? <ExternalLink url={billingUrlFor(provider)} /> : null}
        </p>
      </details>
    </SettingsBlock>
  );
}

export function ModelBlock({ module }: { module: AiModuleState }) {
  const { t } = useI18n();
  const provider = useAppStore((s) => s.ai.provider);
  const model = useAppStore((s) => s.ai.model);
  const models = modelsFor(provider, module.runnerModels);
  const empty = models.length === 0;
  const lacking = !empty && !models.includes(model);
  useEffect(() => {
    // The store and the client follow the list; it is stored with the writer's next change.
    if (!lacking) return;
    useAppStore.getState().ai.setModel(models[0]);
    apiClient.setModel(models[0]);
  }, [lacking, models]);
  const choose = (next: string) => {
    useAppStore.getState().ai.setModel(next);
    apiClient.setModel(next);
    void saveAiPreferences();
  };
  return (
    <SettingsBlock title={t('settings.model')} className="settings-model">
      <Select
        label={t('settings.model')}
        value={empty ? '' : model}
        disabled={empty}
        placeholder={empty ? t('settings.ollamaNoModels') : ''}
        options={models.map((id) => ({ value: id, label: modelDisplayName(id) }))}
        onChange={choose}
      />
    </SettingsBlock>
  );
}
