// The desktop window's background as one still picture. Without a GPU,
// WebKitGTK draws through software GL and shades the background's glow
// gradients again under every repainted word count or status, so a keystroke
// paid for them several times over; a picture of the same gradients is only
// copied. The style sheets' gradients show until the picture is ready, and in
// a plain browser, whose engine draws them cheaply.
import { isDesktop } from '../../platform/native';
import { onThemeApplied } from '../theme';
import { BACKDROP_VARIABLES } from './backdropPainting';
import { paintBackdropPicture } from './backdropPicture';

/** The picture's size against the window's: the gradients are soft enough to be scaled up. */
const SCALE = 0.5;
const RESIZE_SETTLE_MS = 250;
/** Start-up's own work goes first; the style sheets' gradients show meanwhile. */
const FIRST_PAINT_DELAY_MS = 1500;

/** Paints the picture once start-up is done, and again after each theme and settled resize; answers the undo. */
export function installWindowBackdrop(win: Window = window): () => void {
  if (!isDesktop()) return () => {};
  const root = win.document.documentElement;
  let paintedFor = '';
  let generation = 0;
  let settle: ReturnType<typeof setTimeout> | undefined;
  let first: ReturnType<typeof setTimeout> | undefined;

  const repaint = () => {
    const width = Math.max(1, Math.ceil(win.innerWidth * SCALE));
    const height = Math.max(1, Math.ceil(win.innerHeight * SCALE));
    const style = win.getComputedStyle(root);
    const variables = Object.fromEntries(BACKDROP_VARIABLES.map((name) => [name, style.getPropertyValue(name).trim()]));
    const key = JSON.stringify([width, height, variables]);
    if (key === paintedFor) return;
    paintedFor = key;
    const mine = ++generation;
    void paintBackdropPicture(win.document, { id: mine, width, height, variables }).then(
      (url) => {
        if (mine !== generation) return;
        const picture = new Image();
        picture.src = url;
        // Shown once decoded, so the window never flashes an empty background;
        // a picture that will not decode leaves the style sheets' gradients.
        void picture.decode().then(
          () => {
            if (mine !== generation) return;
            root.style.setProperty('--qs-window-backdrop', `url("${url}")`);
            root.setAttribute('data-backdrop', 'picture');
          },
          () => undefined,
        );
      },
      // Not painted: the style sheets' gradients stay, and the next theme or resize tries again.
      () => {
        if (mine === generation) paintedFor = '';
      },
    );
  };

  const onResize = () => {
    if (first !== undefined) return;
    clearTimeout(settle);
    settle = setTimeout(repaint, RESIZE_SETTLE_MS);
  };
  first = setTimeout(() => {
    first = undefined;
    repaint();
  }, FIRST_PAINT_DELAY_MS);
  // A theme put on before the first picture waits for it.
  const stopTheme = onThemeApplied(() => {
    if (first === undefined) repaint();
  });
  win.addEventListener('resize', onResize);
  return () => {
    generation++;
    clearTimeout(settle);
    clearTimeout(first);
    stopTheme();
    win.removeEventListener('resize', onResize);
    root.removeAttribute('data-backdrop');
    root.style.removeProperty('--qs-window-backdrop');
  };
}
