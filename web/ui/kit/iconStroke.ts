// The stroke the applied theme gives icons. The theme layer sets it when it
// applies a theme; the kit only reads it, so it needs nothing from above.
const DEFAULT_STROKE = 1.5;
let themeStroke: number | undefined;

export function setThemeIconStroke(width: number | undefined): void {
  themeStroke = width;
}

export function themeIconStroke(): number {
  return themeStroke ?? DEFAULT_STROKE;
}
