// The page's named colours, as the theme's custom properties.
export const COLOURS = {
  sage: 'var(--qs-sage)',
  gold: 'var(--qs-gold)',
  rust: 'var(--qs-rust)',
  accent: 'var(--qs-accent-blue)',
  lime: 'var(--qs-lime)',
  axis: 'var(--qs-chart-axis)',
  label: 'var(--qs-chart-label)',
} as const;

export type ColourName = keyof typeof COLOURS;

export const AXIS_TICK = { fill: COLOURS.label, fontSize: 11 };
