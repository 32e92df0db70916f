// A page alone in a window of its own: it loads what the page needs, shows
// the page under a header with Reattach, and saves before the window goes.
import { useEffect, useMemo, useState, type ReactNode } from 'react';
import { dbGetChapters, dbGetProjects, dbGetScenesByProject } from '../../data/functions';
import { nativeDb } from '../../data/native';
import { installFlushTriggers, persistenceFlushSync } from '../../data/persistence';
import { useI18n } from '../../i18n';
import logger from '../../platform/logger';
import { invoke } from '../../platform/native';
import { canDetach, emitDetachedPageState, onFlushBeforeClose } from '../../platform/windowBridge';
import { Button } from '../../ui/kit';
import './windows.css';
import { useThemeApplication } from '../frame/useFrameEffects';
import { flushQueuedAppSettings, loadAppSettings, type DetachablePage } from '../settings';
import { readLastProjectId, useAppStore } from '../store';
import { bootDetachedPage, type DetachedBootDeps } from './detachedBoot';
import { DETACHED_PAGE_LABELS, saveDetachedFlag } from './detachedPages';
import { closePageWindow, once } from './pageWindowClose';

const CONTEXT = 'DetachedPage';
const REATTACH_BUDGET_MS = 1500;
const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

function bootDeps(): DetachedBootDeps {
  const store = () => useAppStore.getState();
  return {
    initDb: () => nativeDb.init(),
    loadSettings: loadAppSettings,
    applyTheme: (id) => store().ui.setTheme(id),
    setDetachedPage: (page, flag) => store().ui.setDetachedPage(page, flag),
    getProjects: () => dbGetProjects(),
    setProjects: (list) => store().projects.setProjects(list),
    readLastProjectId,
    setActiveProject: (id) => store().projects.setActiveProject(id),
    getChapters: (id) => dbGetChapters(id),
    getScenes: dbGetScenesByProject,
    setChapters: (list) => store().projects.setChapters(list),
    setScenes: (list) => store().projects.setScenes(list),
    warn: (message) => logger.warn(message, CONTEXT),
    sleep,
  };
}

/** The one way this window goes: the native close signal and the Reattach button both end here. */
function windowCloser(page: DetachablePage) {
  const label = DETACHED_PAGE_LABELS[page];
  const closeWith = (budgetMs: number) =>
    closePageWindow(budgetMs, {
      flushDomains: async () => {
        await flushQueuedAppSettings().catch(() => {});
        return persistenceFlushSync();
      },
      saveNotDetached: () => saveDetachedFlag(page, false),
      clearStoreFlag: () => useAppStore.getState().ui.setDetachedPage(page, false),
      announce: () => emitDetachedPageState({ page, detached: false }),
      closeWindow: () => (canDetach() ? invoke('close_detached_window', { label }) : Promise.resolve()),
      sleep,
      warn: (message, data) => logger.warn(message, CONTEXT, data),
    });
  let budget = REATTACH_BUDGET_MS;
  const run = once(() => closeWith(budget));
  return (budgetMs: number) => {
    budget = budgetMs;
    return run();
  };
}

type BootState = { kind: 'loading' } | { kind: 'ready' } | { kind: 'failed'; message: string };

export function DetachedPageShell({ page, children }: { page: DetachablePage; children: ReactNode }) {
  const { t } = useI18n();
  const [state, setState] = useState<BootState>({ kind: 'loading' });
  const close = useMemo(() => windowCloser(page), [page]);
  useThemeApplication();

  useEffect(() => installFlushTriggers(), []);

  useEffect(() => {
    let live = true;
    bootDetachedPage(bootDeps()).then(
      () => live && setState({ kind: 'ready' }),
      (error: unknown) => live && setState({ kind: 'failed', message: error instanceof Error ? error.message : String(error) }),
    );
    return () => {
      live = false;
    };
  }, []);

  useEffect(() => {
    let live = true;
    let stop = () => {};
    void onFlushBeforeClose((budgetMs) => void close(budgetMs)).then((remove) => (live ? (stop = remove) : remove()));
    return () => {
      live = false;
      stop();
    };
  }, [close]);

  const title = t(`topbar.${page}`);
  const reattach = t('editor.reattachToMain');
  return (
    <div className="qs-detached qs-detached--page" data-page={page}>
      <header className="qs-detached__head">
        <h1 className="qs-detached__title">{title}</h1>
        <Button size="sm" variant="secondary" title={reattach} onClick={() => void close(REATTACH_BUDGET_MS)}>
          {reattach}
        </Button>
      </header>
      <main className="qs-detached__body" aria-busy={state.kind === 'loading'}>
        {state.kind === 'loading' && <p className="qs-detached__status">{t('common.loading')}</p>}
        {state.kind === 'failed' && (
          <p className="qs-detached__status qs-detached__status--error" role="alert">
            {state.message}
          </p>
        )}
        {state.kind === 'ready' && children}
      </main>
    </div>
  );
}
