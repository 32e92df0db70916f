// The `ui` slice: page, toasts, bootstrap progress, save status, update state
// and the theme selection (applied through the theme engine).
import { makeId } from '../../data/ids';
import {
  applyThemeById,
  DEFAULT_THEME_ID,
  duplicateThemeDefinition,
  fallbackThemeId,
  isBuiltInThemeId,
  loadCustomThemes,
  loadRemovedBuiltIns,
  saveCustomThemes,
  saveRemovedBuiltIns,
  selectionAfterDelete,
  withCustomTheme,
  withRenamedTheme,
} from '../theme/themeActions';
import { KEYS, readDailyWords, readSelectedTeam, writeDailyWords, writeKey } from './persisted';
import type { GetState, SetState, UiSlice } from './types';

export const TOAST_LIMIT = 4;
export const TOAST_LIFETIME_MS = 4000;

function safeLoad<T>(load: () => T, fallback: T): T {
  try {
    return load();
  } catch {
    return fallback;
  }
}

export function createUiSlice(set: SetState, get: GetState): UiSlice {
  const patch = (fields: Partial<UiSlice>) => set((s) => ({ ui: { ...s.ui, ...fields } }));
  const apply = (id: string, customThemes = get().ui.customThemes) => applyThemeById(id, customThemes);
  const team = readSelectedTeam();

  return {
    currentPage: 'dashboard',
    dailyWords: readDailyWords(),
    dailyGoal: 1000,
    themeId: DEFAULT_THEME_ID,
    themePreviewId: null,
    customThemes: safeLoad(loadCustomThemes, {}),
    removedBuiltInThemes: safeLoad(loadRemovedBuiltIns, []),
    toasts: [],
    bootstrapState: 'idle',
    bootstrapStep: 'idle',
    bootstrapTimings: {},
    saveStatus: 'idle',
    lastSaved: null,
    selectedTeamId: team.id,
    selectedTeamName: team.id ? team.name || null : null,
    rightPanelDetached: false,
    detachedPages: { codex: false, planning: false, canvas: false, comments: false },
    updateAvailable: null,
    updateDownloading: false,
    updateProgress: 0,
    updateReady: false,
    updateFailure: null,
    editorDirty: false,
    pendingCodexEntryId: null,
    editorSaveRequested: false,
    pendingCommentJump: null,
    pendingCommentReattach: null,

    setSelectedTeam(teamId, name) {
      if (!teamId) writeKey(KEYS.selectedTeam, null);
      else writeKey(KEYS.selectedTeam, JSON.stringify({ id: teamId, name: name ?? '' }));
      patch({ selectedTeamId: teamId || null, selectedTeamName: teamId && name ? name : null });
    },
    setRightPanelDetached: (flag) => patch({ rightPanelDetached: flag }),
    setDetachedPage: (page, flag) => patch({ detachedPages: { ...get().ui.detachedPages, [page]: flag } }),
    setUpdateAvailable: (info) => patch({ updateAvailable: info }),
    setUpdateDownloading: (flag) => patch({ updateDownloading: flag }),
    setUpdateProgress: (percent) => patch({ updateProgress: percent }),
    setUpdateReady: (flag) => patch({ updateReady: flag }),
    setUpdateFailure: (reason) => patch({ updateFailure: reason }),
    // Called on every keystroke: an unchanged flag must not wake every subscriber of the store.
    setEditorDirty: (flag) => {
      if (get().ui.editorDirty !== flag) patch({ editorDirty: flag });
    },
    setPendingCodexEntryId: (id) => patch({ pendingCodexEntryId: id }),
    requestEditorSave: () => patch({ editorSaveRequested: true }),
    clearEditorSaveRequest: () => patch({ editorSaveRequested: false }),
    setPendingCommentJump: (value) => patch({ pendingCommentJump: value }),
    setPendingCommentReattach: (value) => patch({ pendingCommentReattach: value }),
    setPage: (page) => patch({ currentPage: page }),
    setDailyWords(words) {
      writeDailyWords(words);
      patch({ dailyWords: words });
    },
    setDailyGoal: (goal) => patch({ dailyGoal: goal }),

    setTheme(id) {
      patch({ themeId: apply(id), themePreviewId: null });
    },
    startThemePreview(id) {
      if (id === get().ui.themeId) {
        apply(id);
        patch({ themePreviewId: null });
        return;
      }
      apply(id);
      patch({ themePreviewId: id });
    },
    applyThemePreview() {
      const preview = get().ui.themePreviewId;
      if (preview === null) return null;
      const applied = apply(preview);
      patch({ themeId: applied, themePreviewId: null });
      return applied;
    },
    revertThemePreview() {
      const { themePreviewId, themeId } = get().ui;
      if (themePreviewId === null) return;
      apply(themeId);
      patch({ themePreviewId: null });
    },
    addCustomTheme(theme) {
      const { themes } = withCustomTheme(get().ui.customThemes, theme);
      saveCustomThemes(themes);
      patch({ customThemes: themes });
    },
    deleteTheme(id) {
      const { themeId, themePreviewId, customThemes, removedBuiltInThemes } = get().ui;
      const next = selectionAfterDelete({ themeId, themePreviewId, customThemes, removedBuiltInThemes }, id);
      if (!next) return false;
      if (next.removedBuiltInThemes !== removedBuiltInThemes) saveRemovedBuiltIns(next.removedBuiltInThemes);
      if (next.customThemes !== customThemes) saveCustomThemes(next.customThemes);
      patch(next);
      apply(next.themePreviewId ?? next.themeId, next.customThemes);
      return true;
    },
    restoreDeletedTheme({ id, custom }) {
      if (isBuiltInThemeId(id)) {
        const removed = get().ui.removedBuiltInThemes.filter((hidden) => hidden !== id);
        saveRemovedBuiltIns(removed);
        patch({ removedBuiltInThemes: removed });
        return;
      }
      if (custom) get().ui.addCustomTheme(custom);
    },
    resetThemesToDefault() {
      saveRemovedBuiltIns([]);
      const applied = apply(DEFAULT_THEME_ID);
      patch({ removedBuiltInThemes: [], themeId: applied, themePreviewId: null });
    },
    renameTheme(id, name) {
      const current = get().ui.customThemes;
      const themes = withRenamedTheme(current, id, name);
      if (themes === current) return;
      saveCustomThemes(themes);
      patch({ customThemes: themes });
    },
    duplicateTheme(sourceId, newId, name) {
      const duplicate = duplicateThemeDefinition(get().ui.customThemes, sourceId, newId, name);
      if (!duplicate) return;
      const themes = { ...get().ui.customThemes, [duplicate.id]: duplicate };
      saveCustomThemes(themes);
      patch({ customThemes: themes });
    },

    pushToast(toast) {
      const id = makeId('toast');
      patch({ toasts: [...get().ui.toasts, { ...toast, id }].slice(-TOAST_LIMIT) });
      setTimeout(() => get().ui.removeToast(id), TOAST_LIFETIME_MS);
      return id;
    },
    removeToast(id) {
      const toasts = get().ui.toasts;
      if (!toasts.some((t) => t.id === id)) return;
      patch({ toasts: toasts.filter((t) => t.id !== id) });
    },
    setBootstrapState: (state) => patch({ bootstrapState: state }),
    setBootstrapStep: (step) => patch({ bootstrapStep: step }),
    recordBootstrapTiming: (step, ms) => patch({ bootstrapTimings: { ...get().ui.bootstrapTimings, [step]: ms } }),
    setSaveStatus(status) {
      patch(status === 'saved' ? { saveStatus: status, lastSaved: new Date().toISOString() } : { saveStatus: status });
    },
  };
}

export { fallbackThemeId };
