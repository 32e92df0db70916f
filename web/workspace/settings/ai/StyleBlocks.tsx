// The writing style tags, the response mode and the writer's system prompt.
import { useI18n } from '../../../i18n';
import { useAppStore } from '../../../shell/store';
import { PERSONAS } from '../../ai/personas/personas';
import { PROMPT_VARIABLES, STYLE_TAGS, toggledTag, withPromptVariable } from '../model';
import { SettingsBlock } from '../SettingsBlock';
import { saveAiPreferences } from './aiSave';

const ai = () => useAppStore.getState().ai;

export function StyleBlock() {
  const { t } = useI18n();
  const styles = useAppStore((s) => s.ai.writingStyle);
  const persona = useAppStore((s) => s.ai.aiPersona);
  const connected = useAppStore((s) => s.ai.connected);
  return (
    <SettingsBlock title={t('settings.styleTitle')} description={t('settings.styleDesc')} className="settings-style">
      <div className="chips" role="group" aria-label={t('settings.styleTitle')}>
        {STYLE_TAGS.map(({ tag, labelKey }) => (
          <button
            key={tag}
            type="button"
            className={`chip${styles.includes(tag) ? ' active' : ''}`}
            aria-pressed={styles.includes(tag)}
            onClick={() => {
              ai().setWritingStyle(toggledTag(ai().writingStyle, tag));
              void saveAiPreferences();
            }}
          >
            {t(labelKey)}
          </button>
        ))}
      </div>
      <fieldset className="settings-personas" disabled={!connected}>
        <legend>{t('settings.personaTitle')}</legend>
        <p className="muted">{t('settings.personaDesc')}</p>
        {PERSONAS.map((p) => (
          <label key={p.id} className={`settings-persona${persona === p.id ? ' active' : ''}`}>
            <input
              type="radio"
              name="ai-persona"
              value={p.id}
              checked={persona === p.id}
              onChange={() => {
                ai().setAiPersona(p.id);
                void saveAiPreferences();
              }}
            />
            <span className="settings-persona__title">{t(p.labelKey)}</span>
            <span className="settings-persona__hint muted">{t(p.hintKey)}</span>
            {p.modelHint ? <span className="settings-persona__model muted">{t('settings.personaModelHint', { hint: p.modelHint })}</span> : null}
          </label>
        ))}
        {!connected && <p className="settings-banner is-info">{t('settings.personaLocked')}</p>}
      </fieldset>
    </SettingsBlock>
  );
}

export function PromptsBlock() {
  const { t } = useI18n();
  const prompt = useAppStore((s) => s.ai.prompt);
  const setPrompt = (next: string) => {
    ai().setPrompt(next);
    void saveAiPreferences();
  };
  return (
    <SettingsBlock title={t('settings.promptsTitle')} description={t('settings.promptsDesc')} className="settings-prompts">
      <textarea className="qs-input settings-prompts__text" rows={5} aria-label={t('settings.promptsTitle')} value={prompt} onChange={(e) => setPrompt(e.target.value)} />
      <div className="chips">
        {PROMPT_VARIABLES.map((variable) => (
          <button key={variable} type="button" className="chip" onClick={() => setPrompt(withPromptVariable(ai().prompt, variable))}>
            {variable}
          </button>
        ))}
      </div>
    </SettingsBlock>
  );
}
