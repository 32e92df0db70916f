// The window backdrop's layers, drawn on a 2D canvas as the style sheets draw
// them. Shared by the window and the worker that paints the picture.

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

/** A window canvas's context or a worker's: the calls made here are the same on both. */
export type Context2D = CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;

/** A colour as the canvas reads it, and the same colour fully transparent (what CSS fades to). */
function colours(ctx: Context2D, value: string): { solid: string; clear: string } {
  ctx.fillStyle = 'rgba(0, 0, 0, 0)';
  if (value) ctx.fillStyle = value;
  const solid = String(ctx.fillStyle);
  const hex = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})(?:[0-9a-f]{2})?$/i.exec(solid);
  const rgb = hex ? hex.slice(1, 4).map((h) => parseInt(h, 16)) : (/rgba?\(([^)]*)\)/.exec(solid)?.[1].split(',').slice(0, 3).map(Number) ?? [0, 0, 0]);
  return { solid, clear: `rgba(${rgb.join(', ')}, 0)` };
}

/** Draws the layers over `width` × `height` as CSS does: farthest-corner circles, angled lines through the centre. */
export function paintBackdrop(ctx: Context2D, width: number, height: number, variable: (name: string) => string): void {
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

/** The custom properties the layers read. */
export const BACKDROP_VARIABLES: readonly string[] = [
  ...new Set(LAYERS.flatMap((layer) => (layer.kind === 'radial' ? [layer.colour] : layer.stops.map(([name]) => name))).filter(Boolean)),
];
