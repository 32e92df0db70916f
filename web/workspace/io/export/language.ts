// The book's language, from the script its text is written in: the EPUB names
// it, and a reader picks fonts, hyphenation and direction by it.
import type { ExportPayload } from './payload';

const SAMPLE_CHARS = 20_000;

const SCRIPTS: { lang: string; pattern: RegExp }[] = [
  { lang: 'zh', pattern: /\p{Script=Han}/gu },
  { lang: 'ar', pattern: /\p{Script=Arabic}/gu },
  { lang: 'ru', pattern: /\p{Script=Cyrillic}/gu },
  { lang: 'en', pattern: /\p{Script=Latin}/gu },
];

// Letters Ukrainian has and Russian does not.
const UKRAINIAN = /[іїєґІЇЄҐ]/u;

function sampleText(payload: ExportPayload): string {
  let text = payload.title;
  for (const chapter of payload.chapters) {
    for (const scene of chapter.scenes) {
      for (const p of scene.paragraphs) {
        text += ` ${p}`;
        if (text.length >= SAMPLE_CHARS) return text;
      }
    }
  }
  return text;
}

/** A BCP 47 tag ("en", "ru", "uk", "zh", "ar"); "en" when the text gives no sign. */
export function bookLanguage(payload: ExportPayload): string {
  const text = sampleText(payload);
  let best = { lang: 'en', count: 0 };
  for (const { lang, pattern } of SCRIPTS) {
    const count = text.match(pattern)?.length ?? 0;
    if (count > best.count) best = { lang, count };
  }
  if (best.lang === 'ru' && UKRAINIAN.test(text)) return 'uk';
  return best.lang;
}

export const isRightToLeft = (lang: string) => lang === 'ar';
