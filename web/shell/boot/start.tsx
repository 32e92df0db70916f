// What every window does when its main module runs: guard the reload keys,
// then render the gallery, a detached window's root or the frame.
import { StrictMode, type ComponentType, type ReactNode } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import '../theme/boot';
import { onRestoreAppliedElsewhere } from '../../data/persistence/stagedRestore';
import { I18nProvider } from '../../i18n';
import { errorText, isDesktop, windowLabel } from '../../platform/native';
import { ErrorBoundary } from '../frame/kit';
import { markTimeline } from '../timelineMark';
import { installReloadKeyGuard } from './reloadGuard';
import { chooseRoute } from './route';

export interface StartOptions {
  /** The UI gallery shown at `#/dev/ui`. */
  loadGallery(): Promise<ComponentType>;
  loadApp(): Promise<ComponentType>;
  /** Work the main window's frame will wait for, started while its chunk loads. */
  startAppWork?(): void;
}

const LEGACY_MERGE_JOURNAL_KEY = 'qs_merge_journal_v1';

function readLabel(): string | null {
  if (!isDesktop()) return null;
  try {
    return windowLabel();
  } catch (error) {
    console.error('[boot] getDetachedWindowLabel failed', error);
    return null;
  }
}

function showMessage(root: HTMLElement, text: string, colour: string): void {
  root.textContent = text;
  Object.assign(root.style, { font: '14px system-ui, sans-serif', color: colour, padding: '24px' });
}

export async function startFrontEnd(options: StartOptions): Promise<void> {
  if (isDesktop()) installReloadKeyGuard(window);
  // Every window, whatever it shows, reads the store again after a restore elsewhere.
  onRestoreAppliedElsewhere(() => window.location.reload());
  try {
    localStorage.removeItem(LEGACY_MERGE_JOURNAL_KEY);
  } catch {
    // Only a leftover of an older version.
  }
  const startedAt = performance.now();
  const element = document.getElementById('root');
  if (!element) return;
  showMessage(element, 'Loading…', '#8d91a3');
  const label = readLabel();
  const route = chooseRoute(window.location.hash, label);

  const render = (node: ReactNode) => {
    element.removeAttribute('style');
    element.textContent = '';
    const root = createRoot(element);
    // A render in React's own time would run the mount effects (the frame's
    // bootstrap among them) only in a later task, which WebKit delivers after
    // its first rendering of the page, tens of milliseconds on; a synchronous
    // render runs them before this task ends, in their usual order.
    flushSync(() => root.render(<StrictMode>{node}</StrictMode>));
  };

  if (route.kind === 'gallery') {
    const Gallery = await options.loadGallery();
    render(
      <I18nProvider>
        <Gallery />
      </I18nProvider>,
    );
    return;
  }

  if (route.kind !== 'app') {
    try {
      const roots = await import('./DetachedRoots');
      const content =
        route.kind === 'detached-page' ? <roots.DetachedPageRoot label={route.label} page={route.page} /> : <roots.DetachedAiPanelRoot label={route.label} />;
      render(
        <ErrorBoundary name={`Detached ${route.label}`}>
          <I18nProvider>{content}</I18nProvider>
        </ErrorBoundary>,
      );
    } catch (error) {
      console.error('[boot] detached root import failed', error);
      showMessage(element, `Failed to load detached window: ${errorText(error)}`, '#e2b4a5');
    }
    return;
  }

  const app = options.loadApp();
  options.startAppWork?.();
  const App = await app;
  markTimeline('qs:app-chunk');
  render(
    <I18nProvider>
      <App />
    </I18nProvider>,
  );
  console.info(`[startup] React root rendered in ${Math.round(performance.now() - startedAt)}ms`);
}
