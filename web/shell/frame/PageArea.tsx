// The page sections: the dashboard always, the editor unless it is elsewhere,
// and the other pages while they are in the mounted list.
import { lazy, Suspense, useMemo, useState, type ComponentType } from 'react';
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

export function PageArea() {
  const currentPage = useAppStore((s) => s.ui.currentPage) as PageId;
  const detachedPages = useAppStore((s) => s.ui.detachedPages);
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
        const Page = pageComponent(page);
        return (
          <section key={page} id={page} className={`screen${page === currentPage ? ' is-active' : ''}`} hidden={page !== currentPage}>
            <ErrorBoundary name={ERROR_BOUNDARY_NAMES[page]}>
              {Page ? (
                <Suspense fallback={null}>
                  <Page />
                </Suspense>
              ) : (
                <PagePlaceholder page={page} />
              )}
            </ErrorBoundary>
          </section>
        );
      })}
    </>
  );
}
