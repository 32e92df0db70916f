// Fixed choices of the toolbar and the bubble menu. Labels are the program's own.

export interface Preset {
  label: string;
  /** null: the theme's default (removes the inline style). */
  value: string | null;
}

export const BUBBLE_COLORS: readonly Preset[] = [
  { label: 'Default', value: null },
  { label: 'Red', value: 'var(--qs-bubble-red)' },
  { label: 'Orange', value: 'var(--qs-bubble-orange)' },
  { label: 'Yellow', value: 'var(--qs-bubble-yellow)' },
  { label: 'Green', value: 'var(--qs-bubble-green)' },
  { label: 'Blue', value: 'var(--qs-bubble-blue)' },
  { label: 'Purple', value: 'var(--qs-bubble-purple)' },
  { label: 'Pink', value: 'var(--qs-bubble-pink)' },
];

export const TOOLBAR_FONTS: readonly Preset[] = [
  { label: 'Default (theme serif)', value: null },
  { label: 'Georgia', value: "Georgia, 'Times New Roman', serif" },
  { label: 'Palatino', value: "'Palatino Linotype', Palatino, serif" },
  { label: 'Times New Roman', value: "'Times New Roman', Times, serif" },
  { label: 'Arial', value: 'Arial, Helvetica, sans-serif' },
  { label: 'Courier New', value: "'Courier New', Courier, monospace" },
  { label: 'System UI', value: 'system-ui, -apple-system, sans-serif' },
];

export const TOOLBAR_COLORS: readonly Preset[] = [
  { label: 'Default', value: null },
  { label: 'Ivory', value: '#f5f0e8' },
  { label: 'Warm White', value: '#ede8df' },
  { label: 'Soft Grey', value: '#b0aaa0' },
  { label: 'Gold', value: '#d4a84b' },
  { label: 'Sage', value: '#6be4c2' },
  { label: 'Sky', value: '#64b4ff' },
  { label: 'Rose', value: '#e87878' },
];

export const CUSTOM_COLOR_START = '#ede8df';

export const FONT_SIZE_MIN = 8;
export const FONT_SIZE_MAX = 72;
export const DEFAULT_EDITOR_FONT_SIZE = 16;

/** Leaving the size field: clamp to 8..72; text that is not a number gives 8. */
export function clampFontSize(text: string): number {
  const value = Math.round(Number(text));
  if (!text.trim() || !Number.isFinite(value)) return FONT_SIZE_MIN;
  return Math.min(FONT_SIZE_MAX, Math.max(FONT_SIZE_MIN, value));
}

/** While typing: a size within 8..72 applies, anything else waits for the field to be left. */
export function typedFontSize(text: string): number | null {
  if (!/^\d+$/.test(text.trim())) return null;
  const value = Number(text);
  return value >= FONT_SIZE_MIN && value <= FONT_SIZE_MAX ? value : null;
}

/** "−" and "+": one step from the field value, else from the placeholder, within 8..72. */
export function steppedFontSize(fieldText: string, placeholder: number, step: 1 | -1): number {
  const from = typedFontSize(fieldText) ?? placeholder;
  return Math.min(FONT_SIZE_MAX, Math.max(FONT_SIZE_MIN, from + step));
}

/** Progress toward a word target, in percent (0..100). */
export function wordTargetProgress(words: number, target: number): number {
  if (!(target > 0)) return 0;
  return Math.min(100, (words / target) * 100);
}
