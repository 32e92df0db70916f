// From a theme's font value to the family list that is written, and the
// fallback to the default stacks when a named family is not on this device.
import { BUILT_IN_FONT_FAMILIES, FONT_ROLES, defaultStack } from './fontFamilies';
import { cleanFontList } from './values';
import type { FontFallbackNote, FontRole, ResolvedTheme } from './types';

/** What the stacks need to know of a device font. */
export interface LocalFontLike {
  family: string;
  role: FontRole;
}

export function firstFamily(value: string): string {
  const first = value.split(',')[0]?.trim() ?? '';
  const quoted = /^(["'])(.*)\1$/.exec(first);
  return quoted ? quoted[2] : first;
}

export function fontStack(role: FontRole, value: string, localFonts: readonly LocalFontLike[] = []): string {
  const trimmed = value.trim();
  if (trimmed === '') return defaultStack(role);
  const byId = BUILT_IN_FONT_FAMILIES.find((f) => f.id === trimmed);
  if (byId) return byId.stack;
  const family = firstFamily(trimmed).toLowerCase();
  const builtIn = BUILT_IN_FONT_FAMILIES.find((f) => f.family.toLowerCase() === family);
  if (builtIn) return builtIn.stack;
  const device = localFonts.find((f) => f.family.toLowerCase() === family);
  if (device) {
    // The device font's family went through the same allow-list as any theme value.
    const quoted = cleanFontList(`"${device.family}"`);
    if (quoted !== null) return `${quoted}, ${defaultStack(device.role)}`;
  }
  return trimmed;
}

type FontCheck = (font: string) => boolean;

function documentFontCheck(): FontCheck {
  return (font) => {
    try {
      const fonts = typeof document !== 'undefined' ? document.fonts : undefined;
      return typeof fonts?.check === 'function' ? fonts.check(font) : false;
    } catch {
      return false;
    }
  };
}

/** Replaces each role whose first family cannot be used here by its default stack. */
export function withFontFallback(
  theme: ResolvedTheme,
  check: FontCheck = documentFontCheck(),
): { theme: ResolvedTheme; notes: FontFallbackNote[] } {
  const notes: FontFallbackNote[] = [];
  const fonts = { ...theme.typography.fonts };
  for (const role of FONT_ROLES) {
    const requested = fonts[role];
    const family = firstFamily(requested);
    const builtIn = BUILT_IN_FONT_FAMILIES.some(
      (f) => f.family.toLowerCase() === family.toLowerCase() || f.id === family,
    );
    if (family === '' || builtIn || check(`16px "${family}"`) || check(`16px ${family}`)) continue;
    const used = defaultStack(role);
    fonts[role] = used;
    notes.push({ role, requested, used });
  }
  if (notes.length === 0) return { theme, notes };
  return { theme: { ...theme, typography: { ...theme.typography, fonts } }, notes };
}
