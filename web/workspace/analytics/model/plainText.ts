// The plain text of a stored scene, as every analysis reads it.
import { docPlainText } from '@/workspace/editor/core/docPlainText';

/**
 * The scene's text with each run of white space made one character: a line
 * break where the run held one (a paragraph ended), else a space. Text runs
 * of one paragraph join without a gap, so a word half in bold stays one
 * word; JSON that does not parse is no text.
 */
export function scenePlainText(content: string | null | undefined): string {
  if (!content) return '';
  let doc: unknown;
  try {
    doc = JSON.parse(content);
  } catch {
    return '';
  }
  return collapseWhiteSpace(docPlainText(doc));
}

export function collapseWhiteSpace(text: string): string {
  return text.replace(/\s+/gu, (run) => (run.includes('\n') ? '\n' : ' ')).trim();
}

/** Texts shorter than this (trimmed) are notes, not prose. */
export const QUALIFYING_LENGTH = 30;

export function isQualifyingText(text: string): boolean {
  return text.trim().length > QUALIFYING_LENGTH;
}
