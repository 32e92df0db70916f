// The configurable shortcuts, recorded from the next key press, and the fixed ones for reference.
import { useEffect, useState } from 'react';
import { useI18n } from '../../../i18n';
import { defaultShortcuts, mergeShortcuts, SHORTCUT_ACTIONS, shortcutFromEvent, shortcutLabelKeys, type ShortcutAction } from '../../../shell/frame/shortcuts';
import { usePageSettings } from '../pageSettings';
import { SettingsBlock } from '../SettingsBlock';

const NAVIGATION: readonly [keys: string, labelKey: string][] = [
  ['Alt+1', 'topbar.dashboard'],
  ['Alt+2', 'topbar.editor'],
  ['Alt+3', 'topbar.codex'],
  ['Alt+4', 'topbar.planning'],
  ['Alt+5', 'topbar.canvas'],
  ['Alt+6', 'topbar.analytics'],
  ['Alt+7', 'topbar.comments'],
  ['Alt+8', 'topbar.settings'],
];

const FORMATTING: readonly [keys: string, labelKey: string][] = [
  ['Ctrl+B', 'settings.hotkeyBold'],
  ['Ctrl+I', 'settings.hotkeyItalic'],
  ['Ctrl+U', 'settings.hotkeyUnderline'],
  ['Ctrl+Shift+X', 'settings.hotkeyStrikethrough'],
  ['Ctrl+Z', 'settings.hotkeyUndo'],
  ['Ctrl+Y', 'settings.hotkeyRedo'],
];

function FixedList({ title, rows }: { title: string; rows: readonly [string, string][] }) {
  const { t } = useI18n();
  return (
    <div className="settings-shortcuts__fixed">
      <h4>{title}</h4>
      <dl>
        {rows.map(([keys, labelKey]) => (
          <div key={keys} className="settings-shortcut">
            <dt>{t(labelKey)}</dt>
            <dd>
              <kbd>{keys}</kbd>
            </dd>
          </div>
        ))}
      </dl>
    </div>
  );
}

export function ShortcutsSection() {
  const { t } = useI18n();
  const { settings, change } = usePageSettings();
  const [recording, setRecording] = useState<ShortcutAction | null>(null);
  const map = mergeShortcuts(settings?.shortcuts);

  useEffect(() => {
    if (!recording || !settings) return;
    // Caught before anything else on the window and not passed on, so the
    // combination being recorded does not also do what it does elsewhere.
    const onKeyDown = (event: KeyboardEvent) => {
      event.preventDefault();
      event.stopImmediatePropagation();
      if (event.key === 'Escape') {
        setRecording(null);
        return;
      }
      const combination = shortcutFromEvent(event);
      if (!combination) return;
      setRecording(null);
      void change({ shortcuts: { ...settings.shortcuts, [recording]: combination } }, 'merged', 'settings:shortcuts-changed');
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, [recording, settings, change]);

  const reset = (action: ShortcutAction) => {
    const next = { ...settings?.shortcuts };
    delete next[action];
    void change({ shortcuts: next }, 'merged', 'settings:shortcuts-changed');
  };

  return (
    <SettingsBlock title={t('settings.hotkeysTitle')} defaultOpen={false} className="settings-shortcuts">
      <div className="settings-shortcuts__list">
        {SHORTCUT_ACTIONS.map((action) => (
          <div key={action} className="settings-shortcut" data-action={action}>
            <span className="settings-shortcut__label">{t(shortcutLabelKeys[action])}</span>
            {map[action] !== defaultShortcuts[action] && (
              <button type="button" className="settings-shortcut__reset" title={t('settings.shortcutReset')} aria-label={t('settings.shortcutReset')} onClick={() => reset(action)}>
                ↺
              </button>
            )}
            <button
              type="button"
              className={`settings-shortcut__cap${recording === action ? ' is-recording' : ''}`}
              title={recording === action ? t('settings.shortcutPressCombo') : t('settings.shortcutRecord')}
              aria-label={`${t(shortcutLabelKeys[action])}: ${recording === action ? t('settings.shortcutPressCombo') : map[action]}`}
              disabled={!settings}
              onClick={() => setRecording(recording === action ? null : action)}
            >
              <kbd>{recording === action ? '…' : map[action]}</kbd>
            </button>
          </div>
        ))}
        {recording && <p className="muted settings-shortcuts__hint">{t('settings.shortcutPressCombo')}</p>}
      </div>
      <FixedList title={t('settings.shortcutNavGroup')} rows={NAVIGATION} />
      <FixedList title={t('settings.hotkeyEditorFormatting')} rows={FORMATTING} />
    </SettingsBlock>
  );
}
