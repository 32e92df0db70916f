// The phone settings: account, AI, appearance, navigation and guardrails,
// exports and backups, and the version.
import '../screens.css';
import { useEffect, useState, type ReactNode } from 'react';
import { dbSaveAiSettings } from '../../../data/functions';
import { useI18n } from '../../../i18n';
import { LOCALE_IDS, localeLabels } from '../../../i18n/locales';
import { saveBlobWithDialog } from '../../../platform/saveFile';
import { APP_VERSION } from '../../../platform/version';
import { BigButton, Card, Eyebrow, ScreenHeader, ScrollArea } from '../../../shell/phone/blocks';
import type { PhoneScreenProps } from '../../../shell/phone/screenProps';
import { clearSettingsRequest, useRequestedSettingsSection } from '../../../shell/phone/settingsRequest';
import { loadAppSettings, saveAppSettings } from '../../../shell/settings';
import { BUILT_IN_THEMES } from '../../../shell/theme/builtins';
import { useAppStore } from '../../../shell/store';
import type { GuardrailName } from '../../../shell/store/types';
import { Chip, Icon } from '../../../ui/kit';
import { buildExportPayload } from '../../io/export/payload';
import { buildManuscriptFile } from '../../io/manuscriptFile';
import { sectionFor, SECTION_ORDER, type SettingsSection } from '../model/settingsSections';
import { useMobileText } from '../useMobileText';
import { BackupBlock } from './BackupBlock';

const SECTION_LABELS: Record<SettingsSection, string> = { account: 'settingsSecAccount', ai: 'settingsSecAI', appearance: 'settingsSecAppearance', misc: 'settingsSecMisc', backup: 'settingsSecBackup', about: 'settingsSecAbout' };
const PROVIDERS = [
  { id: 'OpenRouter', name: 'OpenRouter', line: '200+ models, one key' },
  { id: 'OpenAI', name: 'OpenAI', line: 'GPT-4 class' },
  { id: 'Anthropic', name: 'Anthropic', line: 'Claude' },
  { id: 'Ollama', name: 'Local (Ollama)', line: 'On-device, private' },
] as const;
const VOICES = ['Atmospheric', 'Literary', 'Concise', 'Lyrical', 'Dark'] as const;
const THEME_LOOKS: Record<string, { name: string; bg: string; accent: string }> = {
  'literary-dark': { name: 'Literary Dark', bg: '#0e0e18', accent: '#d4a847' },
  'noir-ink': { name: 'Noir Ink', bg: '#0b0c14', accent: '#d4a847' },
  'paper-light': { name: 'Paper Light', bg: '#f4f1e8', accent: '#7f5b18' },
  'sapphire-night': { name: 'Sapphire Night', bg: '#0b1324', accent: '#5b7fc2' },
  'sage-dusk': { name: 'Sage Dusk', bg: '#0d1614', accent: '#5d9b8b' },
  'ember-rust': { name: 'Ember Rust', bg: '#160f11', accent: '#b4684f' },
};
const FONTS = [
  { label: 'Playfair Display', stack: "'Playfair Display', Georgia, serif" },
  { label: 'DM Sans', stack: "'DM Sans', system-ui, sans-serif" },
  { label: 'Georgia', stack: 'Georgia, serif' },
] as const;
export const EDITOR_FONT_KEY = 'quillstead:mobile-editor-font';
const EXPORTS = [
  { id: 'epub', name: 'EPUB', line: 'For e-readers', format: 'epub', ext: 'epub' },
  { id: 'pdf', name: 'PDF', line: 'Print-ready', format: 'pdf', ext: 'pdf' },
  { id: 'markdown', name: 'Markdown', line: 'Plain text', format: 'txt', ext: 'md' },
] as const;

function Switch({ on, onChange, label, disabled }: { on: boolean; onChange: (v: boolean) => void; label: string; disabled?: boolean }) {
  return (
    <button type="button" role="switch" aria-checked={on} aria-label={label} disabled={disabled} className={`qs-mob-set-switch${on ? ' is-on' : ''}`} onClick={() => onChange(!on)}>
      <span />
    </button>
  );
}

function Row({ title, line, children, onClick }: { title: string; line?: string; children?: ReactNode; onClick?: () => void }) {
  return (
    <div className="qs-mob-set-row" onClick={onClick} role={onClick ? 'button' : undefined}>
      <div style={{ flex: 1, minWidth: 0 }}>
        <strong>{title}</strong>
        {line ? <div className="qs-mob-muted">{line}</div> : null}
      </div>
      {children}
    </div>
  );
}

export default function SettingsScreen({ go, toast }: PhoneScreenProps) {
  const m = useMobileText();
  const { locale, setLocale } = useI18n();
  const ai = useAppStore((s) => s.ai);
  const themeId = useAppStore((s) => s.ui.themeId);
  const customThemes = useAppStore((s) => s.ui.customThemes);
  const removed = useAppStore((s) => s.ui.removedBuiltInThemes);
  const project = useAppStore((s) => s.projects.projects.find((p) => p.id === s.projects.activeProjectId));
  const requested = useRequestedSettingsSection();
  const [section, setSection] = useState<SettingsSection>('ai');
  const [editing, setEditing] = useState<'model' | 'key' | null>(null);
  const [draft, setDraft] = useState('');
  const [prompt, setPrompt] = useState(ai.prompt);
  const [swipe, setSwipe] = useState(true);
  const [fontIndex, setFontIndex] = useState(() => Math.max(0, FONTS.findIndex((f) => f.label === localStorage.getItem(EDITOR_FONT_KEY))));
  const [exporting, setExporting] = useState<string | null>(null);

  useEffect(() => {
    const asked = sectionFor(requested);
    if (!asked) return;
    setSection(asked);
    clearSettingsRequest();
  }, [requested]);
  useEffect(() => {
    loadAppSettings().then((s) => setSwipe(s.swipeNavEnabled !== false), () => {});
  }, []);

  const providerCard = ai.provider === 'Gemini' ? 'OpenAI' : ai.provider;
  const startEdit = (which: 'model' | 'key') => {
    setEditing(which);
    setDraft(which === 'model' ? ai.model : '');
  };
  const commitEdit = async () => {
    const value = draft.trim();
    if (editing === 'model') {
      useAppStore.getState().ai.setModel(value);
      toast(m('settingsModelSet'));
    } else if (editing === 'key') {
      const state = useAppStore.getState().ai;
      const keys = { ...state.apiKeys, [state.provider]: value };
      state.setApiKey(value);
      state.setApiKeys(keys);
      await dbSaveAiSettings({ apiKey: value, apiKeys: keys });
      toast(m('settingsApiKeySaved'));
    }
    setEditing(null);
  };
  const editField = (kind: 'model' | 'key') => (
    <input
      autoFocus
      className="qs-mob-input"
      type={kind === 'key' ? 'password' : 'text'}
      aria-label={kind === 'key' ? m('settingsApiKey') : m('settingsModel')}
      placeholder={kind === 'key' ? 'Paste API key' : 'e.g. gpt-4.1-mini'}
      value={draft}
      onChange={(e) => setDraft(e.target.value)}
      onKeyDown={(e) => {
        if (e.key === 'Enter') void commitEdit();
        if (e.key === 'Escape') setEditing(null);
      }}
    />
  );
  const toggleVoice = (voice: string) => {
    const list = ai.writingStyle.includes(voice) ? ai.writingStyle.filter((v) => v !== voice) : [...ai.writingStyle, voice];
    useAppStore.getState().ai.setWritingStyle(list);
    void dbSaveAiSettings({ writingStyle: list });
  };
  const setGuardrail = (name: GuardrailName, on: boolean) => {
    useAppStore.getState().ai.setGuardrail(name, on);
    const now = useAppStore.getState().ai;
    void dbSaveAiSettings({ guardrailAvoidAdverbs: now.guardrailAvoidAdverbs, guardrailShowDontTell: now.guardrailShowDontTell, guardrailOxfordComma: now.guardrailOxfordComma });
  };
  const chooseTheme = (id: string) => {
    useAppStore.getState().ui.setTheme(id);
    void saveAppSettings({ theme: id });
  };
  const nextFont = () => {
    const next = (fontIndex + 1) % FONTS.length;
    setFontIndex(next);
    document.documentElement.style.setProperty('--editor-font-family', FONTS[next].stack);
    localStorage.setItem(EDITOR_FONT_KEY, FONTS[next].label);
    toast(`Editor font: ${FONTS[next].label}`);
  };
  const exportAs = async (item: (typeof EXPORTS)[number]) => {
    if (exporting) return;
    if (!project) return toast(m('settingsOpenNovelFirst'));
    setExporting(item.id);
    try {
      const author = (await loadAppSettings()).penName ?? '';
      const file = await buildManuscriptFile(item.format, await buildExportPayload(project.id, project.title), author);
      const name = item.ext === 'md' ? file.fileName.replace(/\.txt$/, '.md') : file.fileName;
      const blob = item.ext === 'md' ? new Blob([file.blob], { type: 'text/markdown' }) : file.blob;
      const outcome = await saveBlobWithDialog(blob, name, [item.ext]);
      if (outcome.status !== 'cancelled') toast(`Exported ${item.id.toUpperCase()}`);
    } catch (error) {
      toast(`Export failed: ${error instanceof Error ? error.message : String(error)}`);
    } finally {
      setExporting(null);
    }
  };

  const themes = [
    ...BUILT_IN_THEMES.filter((th) => !removed.includes(th.id)).map((th) => ({ id: th.id, ...(THEME_LOOKS[th.id] ?? { name: th.name, bg: th.color?.bg ?? '#000', accent: th.color?.accent ?? '#fff' }) })),
    ...Object.values(customThemes).map((th) => ({ id: th.id, name: th.name, bg: th.color?.bg ?? 'var(--qs-bg)', accent: th.color?.accent ?? 'var(--qs-gold)' })),
  ];

  return (
    <>
      <ScreenHeader title={m('settingsTitle')} big serif={false} onBack={() => go('more')} backLabel={m('back')} />
      <div className="qs-mob-chips qs-hscroll" style={{ padding: '0 18px 12px' }}>
        {SECTION_ORDER.map((s) => <Chip key={s} active={s === section} onClick={() => setSection(s)}>{m(SECTION_LABELS[s])}</Chip>)}
      </div>
      <ScrollArea>
        <div data-testid="mobile-settings-section" data-section={section}>
          {section === 'account' ? (
            <Card>
              <Row title={m('settingsCloudSync')} line={m('syncComingSoon')}>
                <Switch on={false} disabled label={m('settingsCloudSync')} onChange={() => toast(m('syncComingSoon'))} />
              </Row>
              <p className="qs-mob-muted">{m('syncLocalOnly')}</p>
            </Card>
          ) : null}
          {section === 'ai' ? (
            <>
              <Eyebrow style={{ marginBottom: 8 }}>{m('settingsProvider')}</Eyebrow>
              <div role="radiogroup" aria-label={m('settingsProvider')} className="qs-mob-list">
                {PROVIDERS.map((p) => (
                  <button key={p.id} type="button" role="radio" aria-checked={providerCard === p.id} className={`qs-mob-set-provider qs-press${providerCard === p.id ? ' is-active' : ''}`} onClick={() => { useAppStore.getState().ai.setProvider(p.id); toast(`Provider: ${p.name}`); }}>
                    <strong>{p.name}</strong>
                    <span className="qs-mob-muted">{p.line}</span>
                  </button>
                ))}
              </div>
              <Card style={{ marginTop: 12 }}>
                <Row title={m('settingsModel')} line={editing === 'model' ? undefined : `${ai.model || m('settingsNoModel')} · ${m('settingsTapChange')}`} onClick={editing ? undefined : () => startEdit('model')}>
                  {editing === 'model' ? editField('model') : null}
                </Row>
                <Row title={m('settingsApiKey')} line={editing === 'key' ? undefined : `${ai.apiKey ? m('settingsKeySet') : m('settingsNoKeySet')} · ${m('settingsTapEdit')}`} onClick={editing ? undefined : () => startEdit('key')}>
                  {editing === 'key' ? editField('key') : null}
                </Row>
              </Card>
              <Eyebrow style={{ margin: '16px 0 8px' }}>{m('settingsVoice')}</Eyebrow>
              <div className="qs-mob-chips">{VOICES.map((v) => <Chip key={v} active={ai.writingStyle.includes(v)} onClick={() => toggleVoice(v)}>{v}</Chip>)}</div>
              <Eyebrow style={{ margin: '16px 0 8px' }}>{m('settingsSystemPrompt')}</Eyebrow>
              <textarea className="qs-mob-input" rows={8} value={prompt} placeholder={m('settingsPromptPlaceholder')} onChange={(e) => setPrompt(e.target.value)} />
              <div style={{ marginTop: 8 }}>
                <BigButton full primary={prompt.trim() !== ai.prompt} onClick={() => { const clean = prompt.trim(); useAppStore.getState().ai.setPrompt(clean); void dbSaveAiSettings({ prompt: clean }); toast(m('settingsPromptSaved')); }}>
                  {prompt.trim() !== ai.prompt ? m('settingsSavePrompt') : m('settingsSaved')}
                </BigButton>
              </div>
            </>
          ) : null}
          {section === 'appearance' ? (
            <>
              <Eyebrow style={{ marginBottom: 8 }}>{m('settingsTheme')}</Eyebrow>
              <div className="qs-mob-set-themes">
                {themes.map((th) => (
                  <button key={th.id} type="button" aria-pressed={th.id === themeId} className="qs-mob-set-theme qs-press" onClick={() => chooseTheme(th.id)}>
                    <span className="qs-mob-set-swatch" style={{ background: th.bg }}><i style={{ background: th.accent }} /></span>
                    <span>{th.name}</span>
                    {th.id === themeId ? <Icon name="check" size={14} c="var(--qs-gold2)" /> : null}
                  </button>
                ))}
              </div>
              <Eyebrow style={{ margin: '16px 0 8px' }}>{m('interfaceLanguage')}</Eyebrow>
              <select className="qs-mob-input" aria-label={m('interfaceLanguage')} value={locale} onChange={(e) => { setLocale(e.target.value); void saveAppSettings({ locale: e.target.value as never, localeSetByUser: true }); }}>
                {LOCALE_IDS.map((id) => <option key={id} value={id}>{localeLabels[id]}</option>)}
              </select>
              <Eyebrow style={{ margin: '16px 0 8px' }}>{m('settingsReading')}</Eyebrow>
              <Card onClick={nextFont}><Row title={m('settingsEditorFont')} line={FONTS[fontIndex].label} /></Card>
            </>
          ) : null}
          {section === 'misc' ? (
            <>
              <Eyebrow style={{ marginBottom: 8 }}>{m('settingsNavigation')}</Eyebrow>
              <Card>
                <Row title={m('settingsSwipeNav')} line={m('settingsSwipeNavDesc')}>
                  <Switch on={swipe} label={m('settingsSwipeNav')} onChange={(on) => { setSwipe(on); void saveAppSettings({ swipeNavEnabled: on }).then(() => window.dispatchEvent(new Event('settings:general-changed'))); }} />
                </Row>
              </Card>
              <Eyebrow style={{ margin: '16px 0 8px' }}>{m('settingsAiGuardrails')}</Eyebrow>
              <Card>
                <Row title={m('settingsAvoidAdverbs')} line={m('settingsAvoidAdverbsDesc')}><Switch on={ai.guardrailAvoidAdverbs} label={m('settingsAvoidAdverbs')} onChange={(on) => setGuardrail('guardrailAvoidAdverbs', on)} /></Row>
                <Row title={m('settingsShowDontTell')} line={m('settingsShowDontTellDesc')}><Switch on={ai.guardrailShowDontTell} label={m('settingsShowDontTell')} onChange={(on) => setGuardrail('guardrailShowDontTell', on)} /></Row>
                <Row title={m('settingsOxfordComma')}><Switch on={ai.guardrailOxfordComma} label={m('settingsOxfordComma')} onChange={(on) => setGuardrail('guardrailOxfordComma', on)} /></Row>
              </Card>
            </>
          ) : null}
          {section === 'backup' ? (
            <>
              <Eyebrow style={{ marginBottom: 8 }}>{m('settingsExportFormat')}</Eyebrow>
              <div className="qs-mob-list">
                {EXPORTS.map((item) => (
                  <button key={item.id} type="button" className="qs-mob-set-provider qs-press" style={{ opacity: exporting && exporting !== item.id ? 0.45 : 1 }} onClick={() => void exportAs(item)}>
                    <Icon name="download" size={16} c="var(--qs-gold2)" style={exporting === item.id ? { animation: 'qs-spin .9s linear infinite' } : undefined} />
                    <strong>{item.name}</strong>
                    <span className="qs-mob-muted">{item.line}</span>
                  </button>
                ))}
              </div>
              <div style={{ height: 18 }} />
              <BackupBlock toast={toast} />
            </>
          ) : null}
          {section === 'about' ? (
            <Card><Row title={m('settingsAboutVersion')} line={APP_VERSION} /></Card>
          ) : null}
        </div>
      </ScrollArea>
    </>
  );
}
