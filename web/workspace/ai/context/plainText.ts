// The plain text a stored scene gives the context: its document's text, or
// the stored text itself when it is not a document.
import { nodePlainText } from '../../../data/functions/sceneText';

export function contextPlainText(content: string | undefined): string {
  if (!content) return '';
  let text: string;
  try {
    text = nodePlainText(JSON.parse(content));
  } catch {
    text = content;
  }
  return text.replace(/\s+/g, ' ').trim();
}

/** At most `n` characters: a longer text keeps n - 1 and ends in "…". */
export function cut(text: string, n: number): string {
  return text.length <= n ? text : `${text.slice(0, Math.max(0, n - 1))}…`;
}
