// The interface size, the editor's default font and the formatting bubble's size.
import { useState } from 'react';
import { useI18n } from '../../../i18n';
import { Select } from '../../../ui/kit';
import { BUBBLE_MENU_SIZE, EDITOR_FONT_SIZE, FONT_PRESETS, UI_FONT_SIZE, clampInt } from '../model';
import { usePageSettings } from '../pageSettings';
import { SettingRow, SettingsBlock } from '../SettingsBlock';
import { SettingToggle } from '../SettingToggle';
import { applyEditorFontFamily, applyEditorFontSize, readEditorFontFamily, readEditorFontSize, readUiFontSize, setUiFontSize } from './fontVariables';

interface SizeControlProps {
  label: string;
  value: number;
  min: number;
  max: number;
  presets?: readonly number[];
  onChange(size: number): void;
}

/** A slider with the value in pixels, and optional buttons for common sizes. */
function SizeControl({ label, value, min, max, presets, onChange }: SizeControlProps) {
  return (
    <div className="settings-size">
      <input type="range" min={min} max={max} step={1} value={value} aria-label={label} onChange={(e) => onChange(Number(e.target.value))} />
      <span className="settings-size__value">{value}px</span>
      {presets && (
        <div className="toggle settings-size__presets" role="group" aria-label={label}>
          {presets.map((size) => (
            <button key={size} type="button" className={size === value ? 'active' : undefined} aria-pressed={size === value} onClick={() => onChange(size)}>
              {size}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}

export function UiFontSizeSection() {
  const { t } = useI18n();
  const { change } = usePageSettings();
  const [size, setSize] = useState(readUiFontSize);
  const choose = (next: number) => {
    const clamped = setUiFontSize(next);
    setSize(clamped);
    void change({ uiFontSize: clamped }, 'merged');
  };
  return (
    <SettingsBlock title={t('settings.uiFontSizeTitle')} description={t('settings.uiFontSizeDesc')} className="settings-ui-font">
      <SizeControl label={t('settings.uiFontSizeTitle')} value={size} min={UI_FONT_SIZE.min} max={UI_FONT_SIZE.max} presets={UI_FONT_SIZE.presets} onChange={choose} />
    </SettingsBlock>
  );
}

export function EditorFontSection() {
  const { t } = useI18n();
  const { change } = usePageSettings();
  const [family, setFamily] = useState(readEditorFontFamily);
  // A size set elsewhere beyond the slider's range is clamped only when changed here.
  const [size, setSize] = useState(readEditorFontSize);
  const options = FONT_PRESETS.map((preset) => ({ value: preset.value, label: preset.label || t('editor.inlineFontDefault') }));
  const chooseFamily = (next: string) => {
    applyEditorFontFamily(next);
    setFamily(next);
    void change({ fontFamily: next }, 'merged');
  };
  const chooseSize = (next: number) => {
    const clamped = applyEditorFontSize(next);
    setSize(clamped);
    void change({ fontSize: clamped }, 'merged');
  };
  return (
    <SettingsBlock title={t('settings.editorFontTitle')} description={t('settings.editorFontDesc')} className="settings-editor-font">
      <SettingRow label={t('settings.editorFontFamily')}>
        <Select label={t('settings.editorFontFamily')} value={family} options={options} onChange={chooseFamily} />
      </SettingRow>
      <SettingRow label={t('settings.editorFontSize')}>
        <SizeControl label={t('settings.editorFontSize')} value={clampInt(size, EDITOR_FONT_SIZE.min, EDITOR_FONT_SIZE.max)} min={EDITOR_FONT_SIZE.min} max={EDITOR_FONT_SIZE.max} onChange={chooseSize} />
      </SettingRow>
      <p className="settings-font-sample" style={{ fontFamily: family || 'var(--qs-serif)', fontSize: `${size}px` }}>
        {t('settings.editorFontSample')}
      </p>
    </SettingsBlock>
  );
}

const BUBBLE_BUTTONS = ['B', 'I', 'U', 'S̶', '|', '📖', '|', '⋯', '|'] as const;

function BubblePreview({ size }: { size: number }) {
  const button = { fontSize: `${size}px`, minWidth: `${size * 2}px`, minHeight: `${size * 2}px` };
  return (
    <div className="settings-bubble-preview" aria-hidden="true">
      {BUBBLE_BUTTONS.map((label, i) =>
        label === '|' ? (
          <span key={i} className="settings-bubble-preview__divider" />
        ) : (
          <span key={i} className={`settings-bubble-preview__btn${i === 0 ? ' is-active' : ''}`} style={button}>
            {label}
          </span>
        ),
      )}
      <span className="settings-bubble-preview__btn" style={button}>
        <span className="settings-bubble-preview__dot" style={{ width: `${size * 0.7}px`, height: `${size * 0.7}px` }} />▼
      </span>
    </div>
  );
}

export function BubbleMenuSection() {
  const { t } = useI18n();
  const { settings, change } = usePageSettings();
  if (!settings) return null;
  const size = settings.bubbleMenuSize;
  return (
    <SettingsBlock title={t('settings.bubbleMenuEnabled')} className="settings-bubble">
      <SettingToggle
        label={t('settings.bubbleMenuEnabled')}
        hint={t('settings.bubbleMenuEnabledDesc')}
        checked={settings.bubbleMenuEnabled}
        onChange={(on) => void change({ bubbleMenuEnabled: on }, 'merged')}
      />
      {settings.bubbleMenuEnabled && (
        <>
          <SettingRow label={t('settings.bubbleMenuSize', { n: size })}>
            <SizeControl
              label={t('settings.bubbleMenuSize', { n: size })}
              value={size}
              min={BUBBLE_MENU_SIZE.min}
              max={BUBBLE_MENU_SIZE.max}
              presets={BUBBLE_MENU_SIZE.presets}
              onChange={(next) => void change({ bubbleMenuSize: clampInt(next, BUBBLE_MENU_SIZE.min, BUBBLE_MENU_SIZE.max) }, 'merged')}
            />
          </SettingRow>
          <div className="settings-bubble-preview-wrap">
            <span className="muted">{t('settings.bubblePreviewLabel')}</span>
            <BubblePreview size={size} />
          </div>
        </>
      )}
    </SettingsBlock>
  );
}
