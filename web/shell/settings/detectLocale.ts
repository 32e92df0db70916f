// First-run language guess. Chinese and Arabic are never guessed: the writer
// picks them in Settings.

const DETECTABLE = ['en', 'ru', 'ua'] as const;
export type DetectedLocale = (typeof DETECTABLE)[number];

export function localeFromLanguages(candidates: readonly (string | undefined | null)[]): DetectedLocale {
  for (const raw of candidates) {
    if (!raw) continue;
    const tag = raw.toLowerCase();
    if (tag.split('-')[0] === 'uk') return 'ua';
    const match = DETECTABLE.find((code) => tag === code || tag.startsWith(`${code}-`));
    if (match) return match;
  }
  return 'en';
}

export async function detectLocale(): Promise<DetectedLocale> {
  if (typeof navigator === 'undefined') return 'en';
  return localeFromLanguages([navigator.language, ...(navigator.languages ?? [])]);
}
