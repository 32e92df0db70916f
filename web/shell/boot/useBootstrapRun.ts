// Starts the bootstrap once per frame mount (React's development double
// mount included), and after it the first-run wizard and the reopening of
// detached windows.
import { useCallback, useEffect, useRef, useState } from 'react';
import { useI18n } from '../../i18n';
import logger from '../../platform/logger';
import { loadAppSettings, saveAppSettings } from '../settings';
import { useAppStore } from '../store';
import { localDataMissing } from '../../data/functions';
import { readStoreRecovery } from '../frame/storeRecovery';
import { defaultBootstrapDeps } from './defaultDeps';
import { reopenDetachedWindows } from './detachedReopen';
import { makeBootstrapHandlers } from './handlers';
import { runBootstrap, type BootstrapDeps } from './runBootstrap';

export interface LoadFailure {
  step: string;
  message: string;
}

export const LOAD_FAILURE_TEXTS: Readonly<Record<string, string>> = {
  'load-projects': 'Your projects could not be loaded.',
  'load-project-data': "The project's chapters and scenes could not be loaded.",
};

export function useBootstrapRun(deps: () => BootstrapDeps = defaultBootstrapDeps) {
  const { setLocale } = useI18n();
  const [error, setError] = useState<string | null>(null);
  const [loadFailure, setLoadFailure] = useState<LoadFailure | null>(null);
  const [wizardDue, setWizardDue] = useState(false);
  const started = useRef(false);
  const setLocaleRef = useRef(setLocale);
  setLocaleRef.current = setLocale;

  const start = useCallback(() => {
    const ui = useAppStore.getState().ui;
    ui.setBootstrapState('loading');
    setError(null);
    setLoadFailure(null);
    const handlers = makeBootstrapHandlers({
      setLocale: (locale) => setLocaleRef.current(locale),
      keepError: setError,
      reportLoadFailure: (step, message) => setLoadFailure({ step, message }),
    });
    void runBootstrap(handlers, deps()).then(async (ok) => {
      if (!ok) return;
      announceReady();
      const settings = await loadAppSettings().catch(() => null);
      if (!settings) return;
      // A profile whose data was lost or recovered is not a first run.
      if (settings.onboardingComplete !== true && !localDataMissing() && readStoreRecovery() === null) setWizardDue(true);
      await reopenDetachedWindows(settings).catch((e: unknown) => logger.warn('Reopening detached windows failed', 'Bootstrap', { error: String(e) }));
    });
  }, [deps]);

  useEffect(() => {
    if (started.current) return;
    started.current = true;
    start();
  }, [start]);

  const chooseLocale = useCallback((locale: string) => {
    void saveAppSettings({ locale, localeSetByUser: true }).catch(() => {});
    setLocaleRef.current(locale);
  }, []);

  const completeWizard = useCallback((locale: string) => {
    void saveAppSettings({ onboardingComplete: true, locale, localeSetByUser: true }).catch(() => {});
    setWizardDue(false);
  }, []);

  return { error, loadFailure, wizardDue, retry: start, chooseLocale, completeWizard };
}

/** The console line survives release builds (the mark `qs:ready` is set by the bootstrap itself). */
function announceReady(): void {
  if (!logger.shouldLog('info')) console.info('✅ App bootstrap complete');
}
