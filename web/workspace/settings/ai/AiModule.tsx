// The AI group: provider, key or local runner, model, style, prompts and the
// writer memory of the open project.
import { useEffect } from 'react';
import { useI18n } from '../../../i18n';
import { useAppStore } from '../../../shell/store';
import { WriterMemoryPanel } from '../../ai/memory/WriterMemoryPanel';
import { flushApiKeys } from './aiSave';
import { LocalLlmBlock } from './LocalLlmBlock';
import { KeyBlock, ModelBlock, ProviderBlock } from './ProviderBlocks';
import { PromptsBlock, StyleBlock } from './StyleBlocks';
import { useAiModule } from './useAiModule';

export function AiModule() {
  const { t } = useI18n();
  const module = useAiModule(t);
  const provider = useAppStore((s) => s.ai.provider);

  useEffect(() => {
    if (useAppStore.getState().ai.provider === 'Ollama') void module.runnerCheck();
    // A key typed just before leaving the page is still stored.
    return () => void flushApiKeys();
    // Once, when the page opens.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  return (
    <div className="settings-ai">
      <header className="settings-ai__head">
        <span className="settings-ai__eyebrow">{t('settings.aiModule')}</span>
        <h3>{t('settings.aiModuleDesc')}</h3>
      </header>
      <ProviderBlock module={module} />
      {provider === 'Ollama' ? <LocalLlmBlock module={module} /> : <KeyBlock module={module} />}
      <ModelBlock module={module} />
      <StyleBlock />
      <PromptsBlock />
      <WriterMemoryPanel />
      <p className="muted settings-ai__security">{t('settings.aiKeySecurityNote')}</p>
    </div>
  );
}
