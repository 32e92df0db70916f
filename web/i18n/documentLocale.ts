import { languageTag, textDirection, type LocaleId } from './locales';

/** Gives the document root the writing direction and language of the locale. */
export function applyLocaleToDocument(locale: LocaleId, root: HTMLElement | undefined = globalThis.document?.documentElement): void {
  if (!root) return;
  root.setAttribute('dir', textDirection(locale));
  root.setAttribute('lang', languageTag(locale));
}
