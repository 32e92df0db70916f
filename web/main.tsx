// Marks when the first page script ran, for the start-up benchmark.
performance.mark('qs:first-script');

import './ui/styles';
import './shell/theme/boot';
import { startFrontEnd } from './shell/boot/start';
import { startMainWindowEarlyWork } from './shell/boot/startEarly';
import { PAGE_MODULES } from './shell/frame/pageModules';

void startFrontEnd({
  // The UI gallery at #/dev/ui, tested before the window label.
  loadGallery: () =>
    import('./ui/gallery/UiGallery').then(({ UiGallery, galleryWantsOverlays }) => {
      const overlays = galleryWantsOverlays(window.location.hash);
      return () => <UiGallery overlays={overlays} />;
    }),
  loadApp: () => import('./shell/frame/App').then((m) => m.App),
  // The native answers the bootstrap's first steps wait for.
  startAppWork: () => {
    startMainWindowEarlyWork();
    void PAGE_MODULES.dashboard?.().catch(() => {});
  },
});
