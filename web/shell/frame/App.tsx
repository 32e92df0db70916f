// The main window's frame: layout, navigation, overlays and the guards that
// keep the writer's data safe around start-up and closing.
import { lazy, Suspense, useEffect, useState, type ReactNode } from 'react';
import './frame.css';
import { discardPersistenceJournal, installFlushTriggers, recoverFromJournal } from '../../data/persistence';
import { installWindowBackdrop } from './windowBackdrop';
import { BootstrapScreen } from '../boot/BootstrapScreen';
import { OnboardingWizard } from '../boot/OnboardingWizard';
import { LOAD_FAILURE_TEXTS, useBootstrapRun } from '../boot/useBootstrapRun';
import { GlobalSearchOverlay } from '../search/GlobalSearchOverlay';
import { useAppStore } from '../store';
import { useI18n } from '../../i18n';
import { useAiConnection } from '../../workspace/ai/useAiConnection';
import { useWritingReminders } from '../../workspace/settings/reminders/useWritingReminders';
import { CloseFailedDialog } from './CloseFailedDialog';
import { CrashRecoveryDialog } from './CrashRecoveryDialog';
import { AutoBackupNotice } from './AutoBackupNotice';
import { DataProblemNotice } from './DataProblemNotice';
import { ErrorBoundary } from './kit';
import { OfflineBanner } from './OfflineBanner';
import { PageArea } from './PageArea';
import { SaveProblemNotice } from './SaveProblemNotice';
import { StoreRecoveryNotice } from './StoreRecoveryNotice';
import { ToastHost } from './ToastHost';
import { TopBar } from './TopBar';
import { useAccountServices } from './useAccountServices';
import { useCloseGuard } from './useCloseGuard';
import { useCrashRecovery } from './useCrashRecovery';
import {
  useAccessibilityAttributes,
  useBackToDashboard,
  useGlobalKeys,
  usePageHistory,
  useKeyNotStoredNotice,
  useSaveStatusBridge,
  useShortcutMap,
  useThemeApplication,
} from './useFrameEffects';
import { isPhoneLayout } from './viewport';
import { useViewport } from './useViewport';
import { useDetachedPageSync } from '../windows/detachedPages';
import { usePageIntents } from '../windows/pageIntents';
// Registers the update check the bootstrap starts after `ready`.
import '../update/updateFlow';
import { DetachHint } from '../windows/DetachHint';

// The phone shell and its style sheet load the first time a window is phone-sized.
const MobileApp = lazy(() => import('../phone/MobileApp'));

/**
 * The start-up screen reads the step and its timings itself: they change a
 * dozen times while the bootstrap runs, and only this overlay shows them.
 */
function BootstrapOverlay({ error, onRetry }: { error: string | null; onRetry(): void }) {
  const state = useAppStore((s) => s.ui.bootstrapState);
  const step = useAppStore((s) => s.ui.bootstrapStep);
  const timings = useAppStore((s) => s.ui.bootstrapTimings);
  return <BootstrapScreen state={state} step={step} timings={timings} error={error} onRetry={onRetry} />;
}

/**
 * The page area's element carries the bootstrap state; the frame itself
 * follows only whether it is ready, so going from idle to loading (or to an
 * error) redraws this element and the overlay, not the whole frame.
 */
function MainArea({ className, children }: { className: string; children: ReactNode }) {
  const state = useAppStore((s) => s.ui.bootstrapState);
  return (
    <main id="main-content" className={className} data-bootstrap={state} aria-hidden={state === 'ready' ? undefined : true}>
      {children}
    </main>
  );
}

export function App() {
  const { locale, t } = useI18n();
  const viewport = useViewport();
  const phone = isPhoneLayout(viewport);
  const ready = useAppStore((s) => s.ui.bootstrapState === 'ready');
  const saveStatus = useAppStore((s) => s.ui.saveStatus);
  const boot = useBootstrapRun();
  const [journal, closeCrashDialog] = useCrashRecovery();
  const closeGuard = useCloseGuard();
  const [searchOpen, setSearchOpen] = useState(false);
  const shortcuts = useShortcutMap();

  useSaveStatusBridge();
  useKeyNotStoredNotice();
  useAccessibilityAttributes();
  useThemeApplication();
  useGlobalKeys(shortcuts, () => setSearchOpen(true));
  usePageHistory();
  usePageIntents();
  useDetachedPageSync();
  useBackToDashboard();
  useAccountServices();
  useAiConnection();
  useWritingReminders();
  useEffect(() => installFlushTriggers(), []);
  useEffect(() => installWindowBackdrop(), []);

  const shellClass = phone && ready ? 'app-shell mobile-shell-active' : phone ? 'app-shell bottom-nav-active' : 'app-shell';

  return (
    <>
      <a className="skip-nav-link" href="#main-content">
        Skip to main content
      </a>
      <div className="ambient" aria-hidden="true" />
      <div className="sr-only" role="status" aria-live="polite">
        {saveStatus === 'saved' ? 'Changes saved' : saveStatus === 'error' ? 'Save error' : ''}
      </div>
      <OfflineBanner />
      {boot.wizardDue && ready && (
        <OnboardingWizard
          initialLocale={locale}
          onLocaleChosen={boot.chooseLocale}
          onComplete={boot.completeWizard}
          onCreateProject={() => window.dispatchEvent(new Event('dashboard:open-new-project'))}
        />
      )}
      {journal && (
        <CrashRecoveryDialog
          journal={journal}
          onKeep={async () => {
            if (!(await recoverFromJournal())) {
              useAppStore.getState().ui.pushToast({ tone: 'error', title: 'Recovery failed', description: 'The affected data could not be written again.' });
            }
          }}
          onDiscard={discardPersistenceJournal}
          onClose={closeCrashDialog}
        />
      )}
      {closeGuard.failure !== null && (
        <CloseFailedDialog
          error={closeGuard.failure}
          busy={closeGuard.busy}
          onRetry={() => void closeGuard.retry()}
          onCloseAnyway={closeGuard.closeAnyway}
          onKeepWorking={closeGuard.keepWorking}
        />
      )}
      <ErrorBoundary name="App">
        {/* Behind the start-up screen the bar is never seen: it is built once the screen goes.
            The phone shell brings its own bars. */}
        {ready && !phone && <TopBar width={viewport.width} />}
        <ToastHost />
        {searchOpen && <GlobalSearchOverlay onClose={() => setSearchOpen(false)} />}
        {!ready && <BootstrapOverlay error={boot.error} onRetry={boot.retry} />}
        {/* Lasting notices: each stands until what it reports is solved (or dismissed). */}
        <div className="qs-notices">
          <StoreRecoveryNotice />
          {ready && <DataProblemNotice onReadAgain={boot.retry} />}
          <SaveProblemNotice />
          <AutoBackupNotice />
          {boot.loadFailure && (
            <div className="qs-notice qs-notice--danger qs-load-failure" role="alert">
              <span>{LOAD_FAILURE_TEXTS[boot.loadFailure.step] ?? boot.loadFailure.message}</span>
              <span className="qs-load-failure__detail">{boot.loadFailure.message}</span>
              <button type="button" className="qs-btn qs-btn--secondary qs-btn--sm" onClick={boot.retry}>
                {t('common.retry')}
              </button>
            </div>
          )}
        </div>
        {ready && !phone && <DetachHint />}
        <MainArea className={shellClass}>
          {phone && ready ? (
            <ErrorBoundary name="MobileApp">
              <Suspense fallback={null}>
                <MobileApp />
              </Suspense>
            </ErrorBoundary>
          ) : (
            <PageArea />
          )}
        </MainArea>
      </ErrorBoundary>
    </>
  );
}
