import { docPlainText } from './docPlainText';

/**
 * The one comparable form of scene text. Stored text, CRDT document text and
 * editor text are all compared through this, so that formatting, block
 * separators and spacing never make equal texts look different.
 */
export function normalizeSceneText(text: string | null | undefined): string {
  if (!text) return '';
  return text.replace(/\s+/gu, ' ').trim();
}

/** Comparable text of a stored document node (JSON form). */
export function comparableDocText(node: unknown): string {
  return normalizeSceneText(docPlainText(node));
}

export function sameSceneText(a: string | null | undefined, b: string | null | undefined): boolean {
  return normalizeSceneText(a) === normalizeSceneText(b);
}
