export const GENRE_KEYS = [
  'fantasy', 'scienceFiction', 'romance', 'thriller', 'mystery',
  'horror', 'historicalFiction', 'literaryFiction', 'youngAdult', 'other',
] as const;
export type GenreKey = (typeof GENRE_KEYS)[number];

type Translate = (key: string) => string;

export function genreLabels(t: Translate): string[] {
  return GENRE_KEYS.map((key) => t(`genres.${key}`));
}

/**
 * The text a project stores: the chosen label as the current locale spells it,
 * or for "Other" the writer's own genre (the "Other" label when left blank).
 */
export function storedGenre(chosenLabel: string, customGenre: string, t: Translate): string {
  const other = t('genres.other');
  if (chosenLabel !== other) return chosenLabel;
  const custom = customGenre.trim();
  return custom === '' ? other : custom;
}

/**
 * The chip and custom text an edit form opens with. A stored genre that is
 * not one of the current labels (another locale's, or the writer's own) is "Other".
 */
export function genreChoiceFor(stored: string, t: Translate): { genre: string; customGenre: string } {
  const labels = genreLabels(t);
  const other = t('genres.other');
  if (stored !== other && labels.includes(stored)) return { genre: stored, customGenre: '' };
  return { genre: other, customGenre: stored === other ? '' : stored };
}
