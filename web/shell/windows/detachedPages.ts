// Moving the codex, planning, canvas and comments pages and the AI panel into
// windows of their own and back. The flags live in the store and in the
// settings; each settings write changes only the entry it is about, read
// afresh inside the settings lock, so two windows never undo each other's.
import { useCallback, useEffect } from 'react';
import { errorText, invoke } from '../../platform/native';
import logger from '../../platform/logger';
import { canDetach, emitDetachedPageState, onDetachedPageState, onPanelIntent } from '../../platform/windowBridge';
import { registerDetachedReopeners } from '../boot/detachedReopen';
import { DEFAULT_DETACHED_PAGES, saveAppSettings, type AppSettings, type DetachablePage } from '../settings';
import { useAppStore } from '../store';

export const DETACHED_PAGE_LABELS: Readonly<Record<DetachablePage, string>> = {
  codex: 'detached-codex',
  planning: 'detached-planning',
  canvas: 'detached-canvas',
  comments: 'detached-comments',
};

export const DETACHED_PAGES = Object.keys(DETACHED_PAGE_LABELS) as DetachablePage[];
export const AI_PANEL_LABEL = 'detached-ai-panel';
const ROUTE = '/';
const CONTEXT = 'Windows';

export function pageForLabel(label: string): DetachablePage | null {
  return DETACHED_PAGES.find((page) => DETACHED_PAGE_LABELS[page] === label) ?? null;
}

function isDetachablePage(page: string): page is DetachablePage {
  return (DETACHED_PAGES as string[]).includes(page);
}

/** Stores one page's flag, keeping every other page's as stored now. */
export function saveDetachedFlag(page: DetachablePage, detached: boolean): Promise<AppSettings> {
  return saveAppSettings((current) => ({ detachedPages: { ...DEFAULT_DETACHED_PAGES, ...current.detachedPages, [page]: detached } }));
}

function saveQuietly(write: Promise<unknown>): void {
  write.catch((error: unknown) => logger.warn('Detached window flag not saved', CONTEXT, { error: errorText(error) }));
}

async function openWindow(label: string): Promise<void> {
  try {
    await invoke('open_detached_window', { label, route: ROUTE });
  } catch (error) {
    // Another request built it first: the window is there, which is all we asked.
    if (!errorText(error).includes('already exists')) throw error;
  }
}

/** Opens the page's window; fails (and changes nothing) when the window cannot be built. */
export async function detachPage(page: DetachablePage, options: { announce?: boolean } = {}): Promise<void> {
  if (!canDetach()) return;
  await openWindow(DETACHED_PAGE_LABELS[page]);
  useAppStore.getState().ui.setDetachedPage(page, true);
  saveQuietly(saveDetachedFlag(page, true));
  if (options.announce !== false) await emitDetachedPageState({ page, detached: true });
}

/**
 * Brings a page back from the main window. The page's window is asked to
 * close through its own close protocol, so it writes what it holds first.
 */
export async function reattachPage(page: DetachablePage): Promise<void> {
  useAppStore.getState().ui.setDetachedPage(page, false);
  saveQuietly(saveDetachedFlag(page, false));
  await emitDetachedPageState({ page, detached: false });
  if (!canDetach()) return;
  await invoke('close_detached_window', { label: DETACHED_PAGE_LABELS[page] }).catch((error: unknown) =>
    logger.warn('Detached window not closed', CONTEXT, { page, error: errorText(error) }),
  );
}

/** Brings every detached page back at once. */
export function reattachAllPages(): Promise<void> {
  const detached = useAppStore.getState().ui.detachedPages;
  return Promise.all(DETACHED_PAGES.filter((page) => detached[page]).map((page) => reattachPage(page))).then(() => undefined);
}

export async function reopenDetachedPages(settings: Partial<AppSettings>): Promise<void> {
  if (!canDetach()) return;
  const flags = { ...DEFAULT_DETACHED_PAGES, ...settings.detachedPages };
  for (const page of DETACHED_PAGES) {
    if (!flags[page]) continue;
    useAppStore.getState().ui.setDetachedPage(page, true);
    await openWindow(DETACHED_PAGE_LABELS[page]).catch((error: unknown) =>
      logger.warn('Detached window not reopened', CONTEXT, { page, error: errorText(error) }),
    );
  }
}

export async function reopenAiPanel(settings: Partial<AppSettings>): Promise<void> {
  if (!canDetach() || settings.rightPanelDetached !== true) return;
  useAppStore.getState().ui.setRightPanelDetached(true);
  await openWindow(AI_PANEL_LABEL);
}

registerDetachedReopeners({ reopenAiPanel, reopenDetachedPages });

export function useDetachedPage(page: DetachablePage) {
  const detached = useAppStore((s) => s.ui.detachedPages[page]);
  const detach = useCallback(() => detachPage(page, { announce: false }), [page]);
  const reattach = useCallback(() => reattachPage(page), [page]);
  return { detached, detach, reattach };
}

/**
 * The main window follows the pages that other windows detach or bring back,
 * and takes the AI panel back whenever its window hands it back, even before
 * the editor (which feeds the panel) has loaded.
 */
export function useDetachedPageSync(): void {
  useEffect(() => {
    let live = true;
    const stops: (() => void)[] = [];
    const keep = (stop: () => void) => (live ? stops.push(stop) : stop());
    void onDetachedPageState(({ page, detached }) => {
      if (isDetachablePage(page)) useAppStore.getState().ui.setDetachedPage(page, detached);
    }).then(keep);
    if (canDetach()) void onPanelIntent((intent) => intent.type === 'reattach' && void reattachAiPanel()).then(keep);
    return () => {
      live = false;
      stops.forEach((stop) => stop());
    };
  }, []);
}

/** Moves the AI panel into its window; the main window then keeps it fed with snapshots. */
export async function detachAiPanel(): Promise<void> {
  if (!canDetach()) return;
  await openWindow(AI_PANEL_LABEL);
  useAppStore.getState().ui.setRightPanelDetached(true);
  saveQuietly(saveAppSettings({ rightPanelDetached: true }));
}

/** Brings the AI panel back into the editor and closes its window; a second call does nothing. */
export async function reattachAiPanel(): Promise<void> {
  if (!useAppStore.getState().ui.rightPanelDetached) return;
  useAppStore.getState().ui.setRightPanelDetached(false);
  saveQuietly(saveAppSettings({ rightPanelDetached: false }));
  if (!canDetach()) return;
  await invoke('close_detached_window', { label: AI_PANEL_LABEL }).catch((error: unknown) =>
    logger.warn('AI panel window not closed', CONTEXT, { error: errorText(error) }),
  );
}

// A page window has 1.7 s from the close signal before it is destroyed anyway.
const DETACHED_CLOSE_MS = 1700;

/**
 * Before the program restarts (an update): every detached window saves and
 * closes through its own close protocol, and the flags are written back so
 * the same windows open again after the restart.
 */
export async function saveDetachedWindowsBeforeRestart(wait: (ms: number) => Promise<void> = (ms) => new Promise((r) => setTimeout(r, ms))): Promise<void> {
  if (!canDetach()) return;
  const { detachedPages, rightPanelDetached } = useAppStore.getState().ui;
  const pages = DETACHED_PAGES.filter((page) => detachedPages[page]);
  if (pages.length === 0 && !rightPanelDetached) return;
  const remaining = new Set<string>(pages);
  let allClosed: () => void = () => {};
  const closed = new Promise<void>((resolve) => (allClosed = resolve));
  const stop = await onDetachedPageState(({ page, detached }) => {
    if (!detached && remaining.delete(page) && remaining.size === 0) allClosed();
  });
  try {
    const labels = [...pages.map((page) => DETACHED_PAGE_LABELS[page]), ...(rightPanelDetached ? [AI_PANEL_LABEL] : [])];
    await Promise.all(labels.map((label) => invoke('close_detached_window', { label }).catch(() => null)));
    if (remaining.size > 0) await Promise.race([closed, wait(DETACHED_CLOSE_MS)]);
  } finally {
    stop();
  }
  await saveAppSettings((current) => ({
    detachedPages: { ...DEFAULT_DETACHED_PAGES, ...current.detachedPages, ...Object.fromEntries(pages.map((page) => [page, true])) },
    rightPanelDetached: rightPanelDetached || current.rightPanelDetached,
  }));
}
