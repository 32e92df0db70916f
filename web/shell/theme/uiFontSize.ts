// The writer's interface size wins over the width-based root sizes of the style sheet.

/** The inline root size for a `uiFontSize` setting: none at 16 or for nonsense. */
export function uiRootFontSize(size: unknown): string | null {
  if (typeof size !== 'number' || !Number.isFinite(size) || size === 16) return null;
  const clamped = Math.min(32, Math.max(10, Math.round(size)));
  return `${clamped}px`;
}

export function applyUiFontSize(size: unknown): void {
  if (typeof document === 'undefined') return;
  const value = uiRootFontSize(size);
  if (value === null) document.documentElement.style.removeProperty('font-size');
  else document.documentElement.style.fontSize = value;
}
