// What the themes page does with the store's theme actions: every step that
// shows or keeps a theme, its notices, and the `theme` setting it saves.
import logger from '../../../platform/logger';
import { saveBytesWithDialog, type SaveOutcome } from '../../../platform/saveFile';
import { useAppStore } from '../../../shell/store';
import { BUILT_IN_REGISTRY } from '../../../shell/theme/builtins';
import { withContrastClamp } from '../../../shell/theme/contrast';
import { isBuiltInThemeId, isUserThemeId, themeSlug } from '../../../shell/theme/ids';
import { contrastLine, importThemeFile, themeFileText, uniqueThemeCopy, type ThemeImportDeps } from '../../../shell/theme/themeImport';
import type { ThemeDefinition, ThemeRegistry } from '../../../shell/theme/types';
import { writeSettingsNow } from '../writes';

type Translate = (key: string, values?: Record<string, string | number>) => string;

const ui = () => useAppStore.getState().ui;
const toast = (...args: Parameters<ReturnType<typeof ui>['pushToast']>) => ui().pushToast(...args);

export function themeRegistry(customThemes: Record<string, ThemeDefinition>): ThemeRegistry {
  return { ...BUILT_IN_REGISTRY, ...customThemes };
}

/** A theme's shown name: a built-in's translation, else its own. */
export function themeName(t: Translate, id: string): string {
  if (isBuiltInThemeId(id)) return t(`themes.${id}`);
  return ui().customThemes[id]?.name ?? id;
}

export function previewTheme(id: string): void {
  logger.info(`🎨 Previewing theme: ${id}`, 'Theme');
  ui().startThemePreview(id);
}

function selectAndSave(id: string): void {
  ui().setTheme(id);
  void writeSettingsNow({ theme: ui().themeId });
}

/**
 * Applies the previewed theme. The writer's own theme is graded first: text
 * too faint to read is nudged, and the writer may keep the original anyway.
 */
export function applyPreviewedTheme(t: Translate): void {
  const { themePreviewId, themeId: previous, customThemes } = ui();
  if (themePreviewId === null) return;
  if (isUserThemeId(themePreviewId) && customThemes[themePreviewId]) {
    const original = customThemes[themePreviewId];
    const { theme, clamped } = withContrastClamp(original, false, themeRegistry(customThemes));
    if (clamped) {
      ui().addCustomTheme(theme);
      toast({
        tone: 'warning',
        title: t('settings.themesContrastClamped'),
        description: contrastLine(t, 'Low'),
        action: {
          label: t('settings.themesContrastUseOriginal'),
          onClick: () => {
            ui().addCustomTheme(original);
            selectAndSave(original.id);
          },
        },
      });
    }
  }
  const applied = ui().applyThemePreview();
  if (applied === null) return;
  logger.info(`✅ Theme applied from preview: "${applied}"`, 'Theme');
  void writeSettingsNow({ theme: applied });
  toast({
    tone: 'success',
    title: `${t('settings.themesPreviewApplied')}: ${themeName(t, applied)}`,
    action: { label: t('settings.undo'), onClick: () => selectAndSave(previous) },
  });
}

export function removeTheme(t: Translate, id: string): void {
  const { themeId, themePreviewId, customThemes } = ui();
  const name = themeName(t, id);
  const custom = customThemes[id];
  const wasShown = id === themeId || id === themePreviewId;
  if (!ui().deleteTheme(id)) {
    toast({ tone: 'warning', title: t('settings.themesDeleteLastBlocked') });
    return;
  }
  if (wasShown) void writeSettingsNow({ theme: ui().themeId });
  toast({
    tone: 'info',
    title: `${t('settings.themesDeleted')}: ${name}`,
    // Restored, not selected again: the selection already moved on and was saved.
    action: { label: t('settings.undo'), onClick: () => ui().restoreDeletedTheme({ id, custom }) },
  });
}

export function duplicateTheme(t: Translate, sourceId: string): void {
  const copy = uniqueThemeCopy(sourceId, themeName(t, sourceId), ui().customThemes);
  ui().duplicateTheme(sourceId, copy.id, copy.name);
  previewTheme(copy.id);
  toast({ tone: 'success', title: `${t('settings.themesDuplicated')}: ${copy.name}` });
}

export function renameTheme(t: Translate, id: string, name: string): void {
  const trimmed = name.trim();
  if (trimmed === '' || trimmed === ui().customThemes[id]?.name) return;
  ui().renameTheme(id, trimmed);
  toast({ tone: 'success', title: `${t('settings.themesRenamed')}: ${trimmed}` });
}

/** A theme as a file where the writer chooses; a write that fails is shown, not lost. */
export async function exportTheme(id: string): Promise<SaveOutcome | null> {
  const definition = ui().customThemes[id] ?? BUILT_IN_REGISTRY[id];
  if (!definition) return null;
  try {
    return await saveBytesWithDialog(themeFileText(definition), `${themeSlug(id)}.qstheme.json`, {
      extensions: ['json'],
      mimeType: 'application/json',
      filterName: 'Theme',
    });
  } catch (error) {
    const message = error instanceof Error ? error.message : String(error);
    logger.error(`Theme export failed: ${message}`, 'Theme');
    toast({ tone: 'error', title: message });
    return null;
  }
}

export function importTheme(t: Translate, file: Blob) {
  const deps: ThemeImportDeps = {
    t,
    customThemes: () => ui().customThemes,
    addCustomTheme: (theme) => ui().addCustomTheme(theme),
    startThemePreview: previewTheme,
    notify: (notice) => toast(notice),
  };
  return importThemeFile(file, deps);
}

export function resetThemes(t: Translate): void {
  ui().resetThemesToDefault();
  void writeSettingsNow({ theme: 'literary-dark' });
  toast({ tone: 'success', title: t('settings.themesResetDone') });
}
