// A cover is stored as text and drawn as CSS. Text that arrives from an
// imported file or a restored backup must never become arbitrary CSS (a
// `url(https://…)` would make the program fetch from wherever it points), so
// only the forms this program writes itself are drawn; anything else is the
// default cover.

export const COVER_PRESET_IDS = ['orchard', 'ashes', 'sapphire', 'sage', 'rust', 'midnight'] as const;
export type CoverPresetId = (typeof COVER_PRESET_IDS)[number];

export const presetCover = (id: CoverPresetId): string => `var(--qs-cover-${id})`;

export const DEFAULT_FORM_COVER = presetCover('orchard');
export const FALLBACK_COVER = presetCover('midnight');

/** Upper bound for a stored image cover; our own uploads stay far below it. */
export const MAX_COVER_DATA_URL_LENGTH = 1_500_000;

const PRESET = new RegExp(`^var\\(--qs-cover-(${COVER_PRESET_IDS.join('|')})\\)$`);
const IMAGE_DATA_URL = /^data:image\/(png|jpeg|webp|gif);base64,[A-Za-z0-9+/]+={0,2}$/;
const WRAPPED_DATA_URL = /^url\(\s*(["']?)(data:[^"')\s]+)\1\s*\)$/;
// Colour stops as our presets, the seed and the store's demo cards write
// them: hex or rgb()/rgba() with plain numbers, an optional percentage.
const NUMBER = '\\d{1,3}(?:\\.\\d+)?';
const RGB = `rgba?\\(\\s*${NUMBER}\\s*,\\s*${NUMBER}\\s*,\\s*${NUMBER}\\s*(?:,\\s*(?:0|1|0?\\.\\d+)\\s*)?\\)`;
const STOP = `(?:#[0-9a-fA-F]{3,8}|${RGB})(?:\\s+\\d{1,3}%)?`;
const GRADIENT = new RegExp(`^linear-gradient\\(\\s*\\d{1,3}deg(?:\\s*,\\s*${STOP}){2,6}\\s*\\)$`);

export type CoverKind = 'none' | 'preset' | 'gradient' | 'image';

/**
 * The cover in the one form it is stored and drawn in, or "" when the value
 * is none of ours. An image wrapped as `url(data:…)` (older exports) is unwrapped.
 */
export function sanitizeCover(value: unknown): string {
  if (typeof value !== 'string') return '';
  const text = value.trim();
  if (text === '') return '';
  if (PRESET.test(text) || GRADIENT.test(text)) return text;
  const wrapped = WRAPPED_DATA_URL.exec(text);
  const image = wrapped ? wrapped[2] : text;
  if (image.length <= MAX_COVER_DATA_URL_LENGTH && IMAGE_DATA_URL.test(image)) return image;
  return '';
}

export function coverKind(value: unknown): CoverKind {
  const cover = sanitizeCover(value);
  if (cover === '') return 'none';
  if (cover.startsWith('data:')) return 'image';
  return cover.startsWith('var(') ? 'preset' : 'gradient';
}

export function isImageCover(value: unknown): boolean {
  return coverKind(value) === 'image';
}

export interface CoverStyle {
  background?: string;
  backgroundImage?: string;
  backgroundSize?: string;
  backgroundPosition?: string;
  backgroundRepeat?: string;
}

/**
 * The inline style of a cover. `positionPercent` places an image vertically
 * (library cards); without it the image is centred (form and hero).
 */
export function coverStyle(value: unknown, positionPercent?: number): CoverStyle {
  const cover = sanitizeCover(value);
  if (cover === '') return { background: FALLBACK_COVER };
  if (!cover.startsWith('data:')) return { background: cover };
  const y = typeof positionPercent === 'number' && Number.isFinite(positionPercent)
    ? Math.min(100, Math.max(0, positionPercent))
    : 50;
  return {
    backgroundImage: `url("${cover}")`,
    backgroundSize: 'cover',
    backgroundPosition: `center ${y}%`,
    backgroundRepeat: 'no-repeat',
  };
}
