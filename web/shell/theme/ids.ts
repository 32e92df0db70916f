// Theme ids reach a CSS selector, so a writer's theme id is always a slug.
import { DEFAULT_THEME_ID, isBuiltInThemeId, isUserThemeId, normalizeThemeId } from '../settings/themeId';

export { isBuiltInThemeId, isUserThemeId };

const USER_THEME_ID = /^user:[a-z0-9]+(?:-[a-z0-9]+)*$/;
const MAX_ID = 96;

/** Lower-case, runs of anything but a-z and 0-9 become "-", no leading or trailing "-". */
export function themeSlug(id: string): string {
  const slug = id
    .replace(/^user:/, '')
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .slice(0, MAX_ID - 'user:'.length)
    .replace(/-+$/, '');
  return slug === '' ? 'theme' : slug;
}

export function isSafeThemeId(value: unknown): value is string {
  return isBuiltInThemeId(value) || (typeof value === 'string' && value.length <= MAX_ID && USER_THEME_ID.test(value));
}

/** The `user:` id of a writer's theme: always the prefix and a slug. */
export function customThemeId(id: string): string {
  return `user:${themeSlug(id)}`;
}

/**
 * The settings' rule (built-in ids and `user:` ids are kept, the rest falls
 * back), narrowed so that a `user:` id that is not a slug falls back too.
 */
export function normalizeSafeThemeId(value: unknown, fallback: string = DEFAULT_THEME_ID): string {
  const id = normalizeThemeId(value, fallback);
  return isSafeThemeId(id) ? id : fallback;
}
