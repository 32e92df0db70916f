// The page sections: the dashboard always, the editor unless it is elsewhere,
// and the other pages while they are in the mounted list.
import { memo, useEffect, useMemo, useState, useSyncExternalStore, type ComponentType } from 'react';
import { useAppStore } from '../store';
import { markTimeline } from '../timelineMark';
import { ErrorBoundary } from './kit';
import { PAGE_MODULES } from './pageModules';
import { PagePlaceholder } from './PagePlaceholder';
import { ERROR_BOUNDARY_NAMES, initialMountedPages, isDetachable, nextMountedPages, PAGE_IDS, readMountedPageLimit, type PageId } from './pages';
import { afterNextPaint } from '../../platform/afterNextPaint';
import { keepWindowState } from '../../platform/windowState';

// Each page's code, loaded once. A page renders only once its code is here,
// through a plain state change: a lazy component would suspend, and React
// holds back a suspended boundary's content for a while after the last one
// was shown, which left the first page blank well after the start-up screen.
type Loaded = { component: ComponentType } | { error: unknown };
const loadedPages = new Map<PageId, Loaded>();
const loadingPages = new Set<PageId>();
const loadListeners = new Set<() => void>();
let loadVersion = 0;

function announceLoad(): void {
  loadVersion += 1;
  loadListeners.forEach((listener) => listener());
}

/** Starts loading a page's code if it has any and is not loading yet. */
export function preloadPage(page: PageId): void {
  const load = PAGE_MODULES[page];
  if (!load || loadingPages.has(page)) return;
  loadingPages.add(page);
  let started: Promise<{ default: ComponentType }>;
  try {
    started = load();
  } catch (error) {
    started = Promise.reject(error);
  }
  started.then(
    (module) => loadedPages.set(page, { component: module.default }),
    (error: unknown) => loadedPages.set(page, { error }),
  ).finally(announceLoad);
}

function subscribeToLoads(listener: () => void): () => void {
  loadListeners.add(listener);
  return () => loadListeners.delete(listener);
}

let firstPageMarked = false;
let firstPageDrawn = false;

keepWindowState('loaded pages', () => {
  loadedPages.clear();
  loadingPages.clear();
  firstPageMarked = false;
  firstPageDrawn = false;
  announceLoad();
});

function FailedPage({ error }: { error: unknown }): never {
  throw error instanceof Error ? error : new Error(String(error));
}

interface PageSectionProps {
  page: PageId;
  active: boolean;
  /** The page's code: null while it is held back or still loading. */
  loaded: Loaded | null;
}

/**
 * Once the first page shown is painted: marked for the start-up benchmark,
 * and only then do the other pages' code start to load. Read as it arrives,
 * the editor's code (the largest of all) held the first paint back.
 */
function markFirstPage(): void {
  if (firstPageMarked) return;
  firstPageMarked = true;
  afterNextPaint(() => {
    firstPageDrawn = true;
    markTimeline('qs:first-page');
    announceLoad();
  });
}

// Memoised, as is the area: the frame re-renders at every bootstrap step and
// the area at `ready`; a page renders again only when its own state changes.
const PageSection = memo(function PageSection({ page, active, loaded }: PageSectionProps) {
  const Page = loaded && 'component' in loaded ? loaded.component : null;
  // The same element while the page's code is the same: a page brought to the
  // front or sent back is not drawn again for it (the whole editor was, at
  // every switch); a page that cares whether it is in front asks the store.
  const content = useMemo(() => {
    if (!PAGE_MODULES[page]) return <PagePlaceholder page={page} />;
    if (Page) return <Page />;
    if (loaded && 'error' in loaded) return <FailedPage error={loaded.error} />;
    return null;
  }, [page, Page, loaded]);
  const shown = active && content !== null;
  useEffect(() => {
    if (shown) markFirstPage();
  }, [shown]);
  return (
    <section id={page} className={`screen${active ? ' is-active' : ''}`} hidden={!active}>
      <ErrorBoundary name={ERROR_BOUNDARY_NAMES[page]}>{content}</ErrorBoundary>
    </section>
  );
});

export const PageArea = memo(function PageArea() {
  const currentPage = useAppStore((s) => s.ui.currentPage) as PageId;
  const detachedPages = useAppStore((s) => s.ui.detachedPages);
  const ready = useAppStore((s) => s.ui.bootstrapState === 'ready');
  // Latched: a retried bootstrap must not take a loaded editor away again.
  const [wasReady, setWasReady] = useState(ready);
  if (ready && !wasReady) setWasReady(true);
  const limit = useMemo(readMountedPageLimit, []);
  const [mounted, setMounted] = useState<PageId[]>(() => initialMountedPages(currentPage));
  const [seenPage, setSeenPage] = useState(currentPage);
  useSyncExternalStore(subscribeToLoads, () => loadVersion);
  // Derived during render, so the new page's section exists in the same commit as the switch.
  if (seenPage !== currentPage) {
    setSeenPage(currentPage);
    setMounted(nextMountedPages(mounted, currentPage, limit));
  }

  // Before `ready` no page renders: the start-up screen covers them, and
  // their code would run and render while the start-up steps compete for the
  // same thread. The shown page's code loads meanwhile, so at `ready` it
  // renders at once; the others (the editor's code is the largest of all)
  // load once it is on screen.
  const held = !(ready || wasReady);
  const shownPageLoaded = !PAGE_MODULES[currentPage] || loadedPages.has(currentPage);

  return (
    <>
      {PAGE_IDS.map((page) => {
        const elsewhere = isDetachable(page) && detachedPages[page];
        const rendered = !elsewhere && (page === 'dashboard' || page === 'editor' || mounted.includes(page));
        if (!rendered) return null;
        if (page === currentPage || (!held && shownPageLoaded && firstPageDrawn)) preloadPage(page);
        const loaded = held ? null : (loadedPages.get(page) ?? null);
        return <PageSection key={page} page={page} active={page === currentPage} loaded={loaded} />;
      })}
    </>
  );
});
