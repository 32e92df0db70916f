// The program's own three families; each role's built-in stack is its default.
import type { FontRole } from './types';

export interface BuiltInFontFamily {
  id: string;
  family: string;
  role: FontRole;
  stack: string;
}

export const BUILT_IN_FONT_FAMILIES: readonly BuiltInFontFamily[] = [
  { id: 'playfair-display', family: 'Playfair Display', role: 'serif', stack: '"Playfair Display", Georgia, serif' },
  { id: 'dm-sans', family: 'DM Sans', role: 'sans', stack: '"DM Sans", "Segoe UI", sans-serif' },
  { id: 'dm-mono', family: 'DM Mono', role: 'mono', stack: '"DM Mono", Consolas, monospace' },
];

export const FONT_ROLES: readonly FontRole[] = ['serif', 'sans', 'mono'];

export function defaultStack(role: FontRole): string {
  return BUILT_IN_FONT_FAMILIES.find((f) => f.role === role)!.stack;
}

/**
 * Asks for the built-in families' regular latin faces (the text a load is
 * measured on is a space) before the first page is laid out. Found only then,
 * each piece of text was first laid out in a stand-in system font, and the
 * engine looked each stand-in up anew for every size and weight on the page.
 */
export function loadBuiltInFonts(fonts: Pick<FontFaceSet, 'load'> | undefined = pageFonts()): void {
  if (typeof fonts?.load !== 'function') return;
  for (const { family } of BUILT_IN_FONT_FAMILIES) fonts.load(`16px "${family}"`).catch(() => {});
}

function pageFonts(): FontFaceSet | undefined {
  return typeof document === 'undefined' ? undefined : document.fonts;
}
