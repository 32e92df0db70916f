// The page sections: the dashboard always, the editor unless it is elsewhere,
// and the other pages while they are in the mounted list.
import { lazy, memo, Suspense, useMemo, useState, type ComponentType } from 'react';
import { useAppStore } from '../store';
import { ErrorBoundary } from './kit';
import { PAGE_MODULES } from './pageModules';
import { PagePlaceholder } from './PagePlaceholder';
import { ERROR_BOUNDARY_NAMES, initialMountedPages, isDetachable, nextMountedPages, PAGE_IDS, readMountedPageLimit, type PageId } from './pages';

const lazyPages = new Map<PageId, ComponentType>();

function pageComponent(page: PageId): ComponentType | null {
  const load = PAGE_MODULES[page];
  if (!load) return null;
  let component = lazyPages.get(page);
  if (!component) {
    component = lazy(load);
    lazyPages.set(page, component);
  }
  return component;
}

/**
 * A hidden editor waits for `ready`: its module is the largest of all and
 * would otherwise be fetched, run and rendered while the start-up steps and
 * the first page compete for the same thread. Shown, it loads at once.
 */
export function deferredUntilReady(page: PageId, currentPage: PageId, ready: boolean): boolean {
  return page === 'editor' && currentPage !== 'editor' && !ready;
}

interface PageSectionProps {
  page: PageId;
  active: boolean;
  /** The page's component; null while it is held back or has no module yet. */
  Page: ComponentType | null;
}

// Memoised, as is the area: the frame re-renders at every bootstrap step and
// the area at `ready`; a page renders again only when its own state changes.
const PageSection = memo(function PageSection({ page, active, Page }: PageSectionProps) {
  return (
    <section id={page} className={`screen${active ? ' is-active' : ''}`} hidden={!active}>
      <ErrorBoundary name={ERROR_BOUNDARY_NAMES[page]}>
        {Page ? (
          <Suspense fallback={null}>
            <Page />
          </Suspense>
        ) : PAGE_MODULES[page] ? null : (
          <PagePlaceholder page={page} />
        )}
      </ErrorBoundary>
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
  // Derived during render, so the new page's section exists in the same commit as the switch.
  if (seenPage !== currentPage) {
    setSeenPage(currentPage);
    setMounted(nextMountedPages(mounted, currentPage, limit));
  }

  return (
    <>
      {PAGE_IDS.map((page) => {
        const elsewhere = isDetachable(page) && detachedPages[page];
        const rendered = !elsewhere && (page === 'dashboard' || page === 'editor' || mounted.includes(page));
        if (!rendered) return null;
        const Page = deferredUntilReady(page, currentPage, ready || wasReady) ? null : pageComponent(page);
        return <PageSection key={page} page={page} active={page === currentPage} Page={Page} />;
      })}
    </>
  );
});
