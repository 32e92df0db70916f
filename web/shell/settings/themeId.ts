// Theme ids the settings accept; the theme engine owns the themes themselves.

export const BUILT_IN_THEME_IDS = [
  'literary-dark',
  'noir-ink',
  'paper-light',
  'sapphire-night',
  'sage-dusk',
  'ember-rust',
] as const;

export const DEFAULT_THEME_ID = 'literary-dark';

export function isBuiltInThemeId(value: unknown): boolean {
  return typeof value === 'string' && (BUILT_IN_THEME_IDS as readonly string[]).includes(value);
}

export function isUserThemeId(value: unknown): boolean {
  return typeof value === 'string' && value.startsWith('user:');
}

export function normalizeThemeId(value: unknown, fallback: string = DEFAULT_THEME_ID): string {
  if (typeof value !== 'string' || value === '') return fallback;
  return isBuiltInThemeId(value) || isUserThemeId(value) ? value : fallback;
}
