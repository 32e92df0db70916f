import { DEFAULT_FORM_COVER, sanitizeCover } from './covers';
import type { ProjectTemplate } from './templates';

export const NOVEL_EMOJIS = ['🌙', '🕯️', '🗝️', '🗡️', '🪞', '📜', '🌿', '🦉', '🌑', '⚔️', '🧭', '🔮'] as const;

export const TARGET_WORDS_MIN = 10000;
export const TARGET_WORDS_MAX = 200000;
export const TARGET_WORDS_STEP = 5000;
export const DEFAULT_TARGET_WORDS = 90000;
export const DEFAULT_COVER_POSITION = 50;

export interface NovelForm {
  title: string;
  genre: string;
  customGenre: string;
  emoji: string;
  cover: string;
  coverPosition: number;
  targetWords: number;
  template: ProjectTemplate | null;
}

export type CoverMode = 'gradient' | 'emoji' | 'upload';

/**
 * The form a dialog opens with. A missing emoji becomes the first of the set,
 * but an empty one is kept: a project whose emoji was removed must not get one
 * back just by being edited. A cover that is not one of our forms opens as the default.
 */
export function initialNovelForm(initial: Partial<NovelForm> | undefined, firstGenreLabel: string): NovelForm {
  const given = initial ?? {};
  const cover = sanitizeCover(given.cover);
  return {
    title: given.title ?? '',
    genre: given.genre || firstGenreLabel || '',
    customGenre: given.customGenre ?? '',
    emoji: given.emoji ?? NOVEL_EMOJIS[0],
    cover: cover || DEFAULT_FORM_COVER,
    coverPosition: typeof given.coverPosition === 'number' && Number.isFinite(given.coverPosition)
      ? given.coverPosition : DEFAULT_COVER_POSITION,
    targetWords: typeof given.targetWords === 'number' && given.targetWords > 0
      ? given.targetWords : DEFAULT_TARGET_WORDS,
    template: given.template ?? null,
  };
}

export function initialCoverMode(cover: string): CoverMode {
  return cover.startsWith('data:') ? 'upload' : 'gradient';
}

/** Choosing the emoji already chosen clears it: the cover then shows no emoji. */
export function toggleEmoji(current: string, chosen: string): string {
  return current === chosen ? '' : chosen;
}
