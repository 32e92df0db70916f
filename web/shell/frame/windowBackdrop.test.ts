import { paintBackdrop } from './backdropPainting';

/** A 2D context that records the gradients drawn; colours read back as given. */
function recordingContext() {
  const gradients: { kind: string; args: number[]; stops: [number, string][] }[] = [];
  const make = (kind: string) => (...args: number[]) => {
    const gradient = { kind, args, stops: [] as [number, string][], addColorStop: (at: number, colour: string) => gradient.stops.push([at, colour]) };
    gradients.push(gradient);
    return gradient;
  };
  let fill: unknown = '';
  const ctx = {
    clearRect: () => {},
    fillRect: () => {},
    createRadialGradient: make('radial'),
    createLinearGradient: make('linear'),
    get fillStyle() {
      return fill;
    },
    set fillStyle(value) {
      fill = value;
    },
  };
  return { ctx: ctx as unknown as CanvasRenderingContext2D, gradients };
}

const VARIABLES: Record<string, string> = {
  '--bg-start': '#111321',
  '--qs-bg': '#0e0e18',
  '--bg-end': '#0a0b13',
  '--glow-gold': 'rgba(212, 168, 71, 0.12)',
  '--glow-blue': '#34486c38',
  '--glow-soft': 'rgba(212, 168, 71, 0.03)',
  '--glow-sage': 'rgba(74, 124, 111, 0.07)',
};

describe('the window backdrop picture', () => {
  const { ctx, gradients } = recordingContext();
  paintBackdrop(ctx, 400, 300, (name) => VARIABLES[name] ?? '');

  it('draws the seven layers bottom first, the base top to bottom', () => {
    expect(gradients.map((g) => g.kind)).toEqual(['linear', 'radial', 'radial', 'linear', 'radial', 'radial', 'radial']);
    expect(gradients[0].args.map((n) => Math.round(n) + 0)).toEqual([200, 0, 200, 300]);
    expect(gradients[0].stops).toEqual([
      [0, '#111321'],
      [0.45, '#0e0e18'],
      [1, '#0a0b13'],
    ]);
  });

  it('sizes each glow to its farthest corner and fades it to its own colour made clear', () => {
    // The top right glow: centred on the corner, reaching the opposite one.
    expect(gradients[1].args).toEqual([400, 0, 0, 400, 0, 500]);
    expect(gradients[1].stops).toEqual([
      [0, 'rgba(212, 168, 71, 0.12)'],
      [0.22, 'rgba(212, 168, 71, 0)'],
    ]);
    // Eight-digit hex colours keep their hue when faded (no dark fringe).
    expect(gradients[2].stops[1]).toEqual([0.28, 'rgba(52, 72, 108, 0)']);
  });

  it('runs an angled sheen through the centre over the length CSS gives it', () => {
    const [x0, y0, x1, y1] = gradients[3].args;
    const angle = (115 * Math.PI) / 180;
    const length = Math.abs(400 * Math.sin(angle)) + Math.abs(300 * Math.cos(angle));
    expect((x0 + x1) / 2).toBeCloseTo(200);
    expect((y0 + y1) / 2).toBeCloseTo(150);
    expect(Math.hypot(x1 - x0, y1 - y0)).toBeCloseTo(length);
    expect(gradients[3].stops).toEqual([
      [0, 'rgba(212, 168, 71, 0.03)'],
      [0.25, 'rgba(212, 168, 71, 0)'],
    ]);
  });
});
