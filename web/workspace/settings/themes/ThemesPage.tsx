// The writer's themes: the built-ins by group, the writer's own, device fonts,
// importing a theme file and going back to the default; and, while a theme is
// previewed, the bar that applies or reverts it.
import { useMemo } from 'react';
import { useI18n } from '../../../i18n';
import { useAppStore } from '../../../shell/store';
import { BUILT_IN_REGISTRY, THEME_GROUPS } from '../../../shell/theme/builtins';
import { getFontFallbackNotes } from '../../../shell/theme/apply';
import { isLastVisibleBuiltIn, visibleBuiltIns } from '../../../shell/theme/storage';
import type { ThemeGroup } from '../../../shell/theme/types';
import { Button } from '../../../ui/kit';
import { SettingsBlock } from '../SettingsBlock';
import { DeviceFonts } from './DeviceFonts';
import { ThemeCard } from './ThemeCard';
import { ThemeImport } from './ThemeImport';
import {
  applyPreviewedTheme,
  duplicateTheme,
  exportTheme,
  previewTheme,
  removeTheme,
  renameTheme,
  resetThemes,
  themeName,
  themeRegistry,
} from './themeCommands';

const GROUP_LABEL_KEYS: Readonly<Record<ThemeGroup, string>> = {
  dark: 'settings.themeGroupDark',
  light: 'settings.themeGroupLight',
  color: 'settings.themeGroupColor',
};
const GROUP_BADGES: Readonly<Record<ThemeGroup, 'D' | 'L' | 'C'>> = { dark: 'D', light: 'L', color: 'C' };

export function PreviewBar() {
  const { t } = useI18n();
  const previewId = useAppStore((s) => s.ui.themePreviewId);
  useAppStore((s) => s.ui.customThemes);
  if (previewId === null) return null;
  return (
    <div className="qs-theme-preview-bar" role="status">
      <span>
        {t('settings.themesPreviewing')} “{themeName(t, previewId)}”
      </span>
      <Button size="sm" variant="primary" onClick={() => applyPreviewedTheme(t)}>
        {t('settings.themesPreviewApply')}
      </Button>
      <Button size="sm" variant="ghost" onClick={() => useAppStore.getState().ui.revertThemePreview()}>
        {t('settings.themesPreviewRevert')}
      </Button>
    </div>
  );
}

export function ThemesPage() {
  const { t } = useI18n();
  const themeId = useAppStore((s) => s.ui.themeId);
  const previewId = useAppStore((s) => s.ui.themePreviewId);
  const customThemes = useAppStore((s) => s.ui.customThemes);
  const hidden = useAppStore((s) => s.ui.removedBuiltInThemes);
  const registry = useMemo(() => themeRegistry(customThemes), [customThemes]);
  // The notes of whatever the frame applied last; it applies before this renders again.
  const notes = getFontFallbackNotes();
  const visible = visibleBuiltIns(hidden);
  const card = (id: string) => ({
    active: id === themeId,
    previewing: id === previewId,
    onPreview: () => previewTheme(id),
    onDuplicate: () => duplicateTheme(t, id),
    onRemove: () => removeTheme(t, id),
    onExport: () => void exportTheme(id),
  });

  return (
    <SettingsBlock title={t('settings.themesPageTitle')} description={t('settings.themesPageDesc')} className="settings-themes">
      {notes.length > 0 && <p className="settings-banner is-info">{notes.map((note) => t('settings.themesFontFallback', { role: note.role })).join(' · ')}</p>}
      <PreviewBar />
      <h4>{t('settings.themesBuiltIn')}</h4>
      {THEME_GROUPS.map((group) => {
        const ids = visible.filter((id) => BUILT_IN_REGISTRY[id].group === group);
        if (ids.length === 0) return null;
        return (
          <div key={group} className="theme-group" data-group={group}>
            <span className="theme-group__label">{t(GROUP_LABEL_KEYS[group])}</span>
            <div className="theme-grid">
              {ids.map((id) => (
                <ThemeCard
                  key={id}
                  theme={BUILT_IN_REGISTRY[id]}
                  registry={registry}
                  name={t(`themes.${id}`)}
                  badge={GROUP_BADGES[group]}
                  removeBlocked={isLastVisibleBuiltIn(id, hidden)}
                  {...card(id)}
                />
              ))}
            </div>
          </div>
        );
      })}
      <h4>{t('settings.themesCustom')}</h4>
      {Object.keys(customThemes).length === 0 ? (
        <p className="muted">{t('settings.themesCustomEmpty')}</p>
      ) : (
        <div className="theme-grid">
          {Object.values(customThemes).map((theme) => (
            <ThemeCard key={theme.id} theme={theme} registry={registry} name={theme.name} badge="U" onRename={(name) => renameTheme(t, theme.id, name)} {...card(theme.id)} />
          ))}
        </div>
      )}
      <DeviceFonts />
      <ThemeImport />
      <Button size="sm" variant="ghost" className="settings-themes__reset" onClick={() => resetThemes(t)}>
        {t('settings.themesResetDefault')}
      </Button>
    </SettingsBlock>
  );
}
