// The roots of detached windows: a page alone inside the detached-page shell,
// or the AI panel that mirrors the main window's. Each page's code loads with
// its window.
import { lazy, Suspense, type ComponentType } from 'react';
import { DetachedPageShell } from '../windows/DetachedPageShell';
import type { DetachedPageName } from './route';

type EmbeddablePage = ComponentType<{ embeddedInDetached?: boolean }>;
type PageLoader = () => Promise<{ default: EmbeddablePage }>;

const DETACHED_PAGE_MODULES: Record<DetachedPageName, PageLoader> = {
  codex: () => import('../../workspace/codex'),
  planning: () => import('../../workspace/planning'),
  canvas: () => import('../../workspace/canvas'),
  comments: () => import('../../workspace/comments/page'),
};

const LAZY_PAGES = Object.fromEntries(
  Object.entries(DETACHED_PAGE_MODULES).map(([page, load]) => [page, lazy(load)]),
) as Partial<Record<DetachedPageName, EmbeddablePage>>;

const LazyAiPanel = lazy(() => import('../../workspace/ai/panel/DetachedAiPanel').then((m) => ({ default: m.DetachedAiPanel })));

export function DetachedAiPanelRoot({ label }: { label: string }) {
  return (
    <main className="qs-detached qs-detached--ai-panel" data-window={label}>
      <Suspense fallback={null}>
        <LazyAiPanel />
      </Suspense>
    </main>
  );
}

export function DetachedPageRoot({ label, page }: { label: string; page: DetachedPageName }) {
  const Page = LAZY_PAGES[page];
  return (
    <div className="qs-detached-root" data-window={label}>
      <DetachedPageShell page={page}>
        {Page && (
          <Suspense fallback={null}>
            <Page embeddedInDetached />
          </Suspense>
        )}
      </DetachedPageShell>
    </div>
  );
}
