// Colours reach inline styles from synced data (presence, comments); anything
// beyond a plain colour value could smuggle other declarations in.
const CSS_COLOR =
  /^(#[0-9a-f]{3,8}|[a-z]{3,30}|rgba?\(\s*[\d.\s,%/]+\)|hsla?\(\s*[\d.\s,%/deg]+\)|var\(--[a-z0-9-]+\))$/i;

export function safeCssColor(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  const color = value.trim();
  return CSS_COLOR.test(color) ? color : null;
}
