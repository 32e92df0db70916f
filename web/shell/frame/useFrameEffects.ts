// The frame's window-wide listeners: save status, accessibility attributes,
// theme application, shortcuts and mouse history.
import { useEffect, useRef, useState } from 'react';
import { appEvents } from '../../data/events';
import { subscribePersistenceStatus } from '../../data/persistence';
import logger from '../../platform/logger';
import { isDesktop } from '../../platform/native';
import { useI18n } from '../../i18n';
import { loadAppSettings } from '../settings';
import { canSeePage, useAppStore } from '../store';
import { appliedThemeVariable, applyLocalFonts, applyThemeById } from '../theme';
import { reducedMotionQuery } from '../../ui/kit/hooks';
import { moveInHistory, startHistory, visitPage, type PageHistory } from './pageHistory';
import { keyNotStoredNotice } from './keyNotStoredNotice';
import { saveNowAndTell } from './saveToast';
import { currentSaveState, subscribeEditorSaveState } from './saveStatus';
import { isDetachable, needsProject, pageForDigit, type PageId } from './pages';
import { defaultShortcuts, matchShortcut, mergeShortcuts, type ShortcutMap } from './shortcuts';


/**
 * The top bar shows the window's one save status (the engine's joined with
 * the editor's): "dirty" and "saving" read "Saving…", "error" "Save failed".
 */
export function useSaveStatusBridge(): void {
  useEffect(() => {
    let shown: string | null = null;
    const show = (always: boolean) => {
      const state = currentSaveState();
      const next = state === 'dirty' || state === 'saving' ? 'saving' : state === 'saved' ? 'saved' : 'error';
      // Every engine write is announced; the editor's changes only when they change what shows.
      if (!always && next === shown) return;
      shown = next;
      useAppStore.getState().ui.setSaveStatus(next);
    };
    const stopEngine = subscribePersistenceStatus(() => show(true));
    const stopEditor = subscribeEditorSaveState(() => show(false));
    return () => {
      stopEngine();
      stopEditor();
    };
  }, []);
}

/** The data layer reports a key the keyring refused; the writer is told here. */
export function useKeyNotStoredNotice(): void {
  useEffect(() => {
    const show = () => useAppStore.getState().ui.pushToast({ tone: 'error', ...keyNotStoredNotice() });
    appEvents.on('secure:key-not-stored', show);
    return () => appEvents.off('secure:key-not-stored', show);
  }, []);
}

export function useAccessibilityAttributes(): void {
  useEffect(() => {
    const media = reducedMotionQuery();
    let live = true;
    const apply = async () => {
      const settings = await loadAppSettings().catch(() => null);
      if (!live || !settings) return;
      const root = document.documentElement;
      root.dataset.reduceMotion = String(settings.reduceMotion === true);
      root.dataset.dyslexiaFont = String(settings.dyslexiaFont === true);
      root.dataset.highContrast = String(settings.highContrast === true);
      root.dataset.animations = settings.reduceMotion === true || media?.matches ? 'off' : 'on';
    };
    const onChange = () => void apply();
    void apply();
    window.addEventListener('settings:a11y-changed', onChange);
    media?.addEventListener?.('change', onChange);
    return () => {
      live = false;
      window.removeEventListener('settings:a11y-changed', onChange);
      media?.removeEventListener?.('change', onChange);
    };
  }, []);
}

export function useThemeApplication(): void {
  const themeId = useAppStore((s) => s.ui.themeId);
  const previewId = useAppStore((s) => s.ui.themePreviewId);
  const customThemes = useAppStore((s) => s.ui.customThemes);
  useEffect(() => {
    applyLocalFonts();
  }, []);
  useEffect(() => {
    const applied = applyThemeById(previewId ?? themeId, customThemes);
    logger.info(`📋 Theme "${applied}" applied | bg: ${appliedThemeVariable('--bg')} | text: ${appliedThemeVariable('--text')}`, 'Theme');
  }, [themeId, previewId, customThemes]);
  useEffect(() => {
    const revert = () => useAppStore.getState().ui.revertThemePreview();
    window.addEventListener('pagehide', revert);
    return () => {
      window.removeEventListener('pagehide', revert);
      revert();
    };
  }, []);
}

export function useShortcutMap(): ShortcutMap {
  const [map, setMap] = useState<ShortcutMap>(defaultShortcuts);
  useEffect(() => {
    let live = true;
    const load = () =>
      void loadAppSettings().then(
        (settings) => live && setMap(mergeShortcuts(settings.shortcuts)),
        () => {},
      );
    load();
    window.addEventListener('settings:shortcuts-changed', load);
    return () => {
      live = false;
      window.removeEventListener('settings:shortcuts-changed', load);
    };
  }, []);
  return map;
}

/** Whether a page can be opened now: the project rule, the access grant, and not living in its own window. */
export function canOpenPage(page: PageId): boolean {
  const { projects, collab, ui } = useAppStore.getState();
  if (needsProject(page) && !projects.activeProjectId) return false;
  if (!canSeePage(collab.myAccess, page)) return false;
  if (isDetachable(page) && ui.detachedPages[page]) return false;
  return true;
}

export function openPage(page: PageId): void {
  const { ui } = useAppStore.getState();
  if (ui.currentPage === 'editor' && ui.editorDirty && page !== 'editor') ui.requestEditorSave();
  ui.setPage(page);
}

export function useGlobalKeys(shortcuts: ShortcutMap, openSearch: () => void): void {
  const { t } = useI18n();
  const latest = useRef({ shortcuts, openSearch, t });
  latest.current = { shortcuts, openSearch, t };
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const { shortcuts: map, openSearch: open, t: translate } = latest.current;
      if (matchShortcut(event, map.saveScene)) {
        event.preventDefault();
        // The editor saves its own text on this key and says how it went: one save, one toast.
        if (useAppStore.getState().ui.currentPage === 'editor') return;
        void saveNowAndTell(translate);
        return;
      }
      if (matchShortcut(event, map.globalSearch)) {
        event.preventDefault();
        open();
        return;
      }
      if (event.altKey && !event.ctrlKey && !event.metaKey) {
        // event.code keeps Alt+digit working on layouts where Alt changes the character.
        const digit = /^Digit[1-8]$/.test(event.code) ? event.code.slice(5) : event.key;
        const page = pageForDigit(digit);
        if (page && canOpenPage(page)) {
          event.preventDefault();
          openPage(page);
        }
      }
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);
}

const MOUSE_BACK = 3;
const MOUSE_FORWARD = 4;

export function usePageHistory(): void {
  const currentPage = useAppStore((s) => s.ui.currentPage) as PageId;
  const history = useRef<PageHistory>(startHistory(currentPage));
  const moving = useRef(false);
  useEffect(() => {
    if (moving.current) {
      moving.current = false;
      return;
    }
    history.current = visitPage(history.current, currentPage);
  }, [currentPage]);
  useEffect(() => {
    const onMouseDown = (event: MouseEvent) => {
      if (event.button !== MOUSE_BACK && event.button !== MOUSE_FORWARD) return;
      event.preventDefault();
      const move = moveInHistory(history.current, event.button === MOUSE_BACK ? -1 : 1, (page) => !needsProject(page) || Boolean(useAppStore.getState().projects.activeProjectId));
      if (!move) return;
      history.current = move.history;
      moving.current = true;
      useAppStore.getState().ui.setPage(move.page);
    };
    // The engine may navigate on release; the history is ours, not the browser's.
    const onMouseUp = (event: MouseEvent) => {
      if (event.button === MOUSE_BACK || event.button === MOUSE_FORWARD) event.preventDefault();
    };
    window.addEventListener('mousedown', onMouseDown);
    window.addEventListener('mouseup', onMouseUp);
    return () => {
      window.removeEventListener('mousedown', onMouseDown);
      window.removeEventListener('mouseup', onMouseUp);
    };
  }, []);
}

/** Inside the shell, the platform back action returns to the dashboard. */
export function useBackToDashboard(): void {
  const currentPage = useAppStore((s) => s.ui.currentPage);
  const editorDirty = useAppStore((s) => s.ui.editorDirty);
  useEffect(() => {
    if (!isDesktop()) return;
    try {
      window.history.pushState({ quillstead: true }, '');
    } catch {
      // A history entry is only what the back action pops.
    }
  }, [currentPage, editorDirty]);
  useEffect(() => {
    if (!isDesktop()) return;
    const onBack = (event: Event) => {
      event.preventDefault();
      const { ui } = useAppStore.getState();
      const screen = document.querySelector<HTMLElement>('[data-screen]')?.dataset.screen ?? ui.currentPage;
      if (screen === 'dashboard') return;
      if (ui.editorDirty) ui.requestEditorSave();
      ui.setPage('dashboard');
    };
    window.addEventListener('popstate', onBack);
    return () => window.removeEventListener('popstate', onBack);
  }, []);
}
