// The editor and interface font settings live on the document root: read from
// there when the page opens, written there when the writer changes them.
import { applyUiFontSize } from '../../../shell/theme';
import { EDITOR_FONT_SIZE, UI_FONT_SIZE, clampInt } from '../model';

const root = () => document.documentElement;

export function readEditorFontFamily(): string {
  return root().style.getPropertyValue('--editor-font-family').trim();
}

export function applyEditorFontFamily(family: string): void {
  if (family) root().style.setProperty('--editor-font-family', family);
  else root().style.removeProperty('--editor-font-family');
}

function pixels(text: string): number | null {
  const n = parseFloat(text);
  return Number.isFinite(n) && n > 0 ? n : null;
}

export function readEditorFontSize(): number {
  return pixels(root().style.getPropertyValue('--editor-font-size')) ?? EDITOR_FONT_SIZE.fallback;
}

export function applyEditorFontSize(size: number): number {
  const clamped = clampInt(size, EDITOR_FONT_SIZE.min, EDITOR_FONT_SIZE.max);
  root().style.setProperty('--editor-font-size', `${clamped}px`);
  return clamped;
}

/** The writer's interface size as set on the root; the style sheet's own sizes count as the default. */
export function readUiFontSize(): number {
  return pixels(root().style.fontSize) ?? UI_FONT_SIZE.fallback;
}

export function setUiFontSize(size: number): number {
  const clamped = clampInt(size, UI_FONT_SIZE.min, UI_FONT_SIZE.max);
  // 16 is the default: the width-based root sizes of the style sheet apply again.
  applyUiFontSize(clamped);
  return clamped;
}
