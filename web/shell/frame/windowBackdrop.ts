// The desktop window's background as one still picture. Without a GPU,
// WebKitGTK draws through software GL and shades the background's glow
// gradients again under every repainted word count or status, so a keystroke
// paid for them several times over; a picture of the same gradients is only
// copied. The style sheets' gradients show until the picture is ready, and in
// a plain browser, whose engine draws them cheaply.
import { isDesktop } from '../../platform/native';
import { onThemeApplied } from '../theme';

/** The picture's size against the window's: the gradients are soft enough to be scaled up. */
const SCALE = 0.5;
const RESIZE_SETTLE_MS = 250;
/** Start-up's own work goes first; the style sheets' gradients show meanwhile. */
const FIRST_PAINT_DELAY_MS = 1500;

type Stop = readonly [colour: string, at: number];
type Layer =
  | { kind: 'linear'; angleDeg: number; stops: readonly Stop[] }
  | { kind: 'radial'; x: number; y: number; colour: string; fadeAt: number };

// The style sheets' layers, the bottom one first: the body's base, its two
// corner glows and sheen, then the ambient glows above them.
const LAYERS: readonly Layer[] = [
  { kind: 'linear', angleDeg: 180, stops: [['--bg-start', 0], ['--qs-bg', 0.45], ['--bg-end', 1]] },
  { kind: 'radial', x: 1, y: 0, colour: '--glow-gold', fadeAt: 0.22 },
  { kind: 'radial', x: 0, y: 0, colour: '--glow-blue', fadeAt: 0.28 },
  { kind: 'linear', angleDeg: 115, stops: [['--glow-soft', 0], ['', 0.25]] },
  { kind: 'radial', x: 0.74, y: 0.82, colour: '--glow-blue', fadeAt: 0.4 },
  { kind: 'radial', x: 0.84, y: 0.22, colour: '--glow-sage', fadeAt: 0.4 },
  { kind: 'radial', x: 0.18, y: 0.2, colour: '--glow-gold', fadeAt: 0.4 },
];

/** A colour as the canvas reads it, and the same colour fully transparent (what CSS fades to). */
function colours(ctx: CanvasRenderingContext2D, value: string): { solid: string; clear: string } {
  ctx.fillStyle = 'rgba(0, 0, 0, 0)';
  if (value) ctx.fillStyle = value;
  const solid = String(ctx.fillStyle);
  const hex = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})(?:[0-9a-f]{2})?$/i.exec(solid);
  const rgb = hex ? hex.slice(1, 4).map((h) => parseInt(h, 16)) : (/rgba?\(([^)]*)\)/.exec(solid)?.[1].split(',').slice(0, 3).map(Number) ?? [0, 0, 0]);
  return { solid, clear: `rgba(${rgb.join(', ')}, 0)` };
}

/** Draws the layers over `width` × `height` as CSS does: farthest-corner circles, angled lines through the centre. */
export function paintBackdrop(ctx: CanvasRenderingContext2D, width: number, height: number, variable: (name: string) => string): void {
  ctx.clearRect(0, 0, width, height);
  for (const layer of LAYERS) {
    let gradient: CanvasGradient;
    if (layer.kind === 'radial') {
      const cx = layer.x * width;
      const cy = layer.y * height;
      const radius = Math.max(Math.hypot(cx, cy), Math.hypot(width - cx, cy), Math.hypot(cx, height - cy), Math.hypot(width - cx, height - cy));
      const { solid, clear } = colours(ctx, variable(layer.colour));
      gradient = ctx.createRadialGradient(cx, cy, 0, cx, cy, radius);
      gradient.addColorStop(0, solid);
      gradient.addColorStop(layer.fadeAt, clear);
    } else {
      const angle = (layer.angleDeg * Math.PI) / 180;
      const [dx, dy] = [Math.sin(angle), -Math.cos(angle)];
      const half = (Math.abs(width * dx) + Math.abs(height * dy)) / 2;
      gradient = ctx.createLinearGradient(width / 2 - dx * half, height / 2 - dy * half, width / 2 + dx * half, height / 2 + dy * half);
      // An empty name is the previous stop's colour faded out.
      let previous = { solid: 'rgba(0, 0, 0, 0)', clear: 'rgba(0, 0, 0, 0)' };
      for (const [name, at] of layer.stops) {
        const stop = name ? colours(ctx, variable(name)) : previous;
        gradient.addColorStop(at, name ? stop.solid : stop.clear);
        previous = stop;
      }
    }
    ctx.fillStyle = gradient;
    ctx.fillRect(0, 0, width, height);
  }
}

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
    const variable = (name: string) => style.getPropertyValue(name).trim();
    const key = [width, height, ...LAYERS.flatMap((l) => (l.kind === 'radial' ? [variable(l.colour)] : l.stops.map(([n]) => variable(n))))].join('|');
    if (key === paintedFor) return;
    paintedFor = key;
    const canvas = win.document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const ctx = canvas.getContext('2d');
    if (!ctx) return;
    paintBackdrop(ctx, width, height, variable);
    const mine = ++generation;
    // Encoded off the window's thread, and kept as a data address: the page's
    // content policy loads pictures from no blob.
    canvas.toBlob((blob) => {
      if (!blob || mine !== generation) return;
      const reader = new FileReader();
      reader.onload = () => {
        if (mine !== generation || typeof reader.result !== 'string') return;
        const url = reader.result;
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
      };
      reader.readAsDataURL(blob);
    }, 'image/png');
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
