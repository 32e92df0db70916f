// Highlighting runs on the raw text: matches are found there and each piece
// is escaped once, by React, when it is rendered. Matching escaped markup
// instead would mark inside entities ("&amp;") and miss queries holding & < > ".
export interface TextPart {
  text: string;
  match: boolean;
}

function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

export function highlightParts(text: string, query: string): TextPart[] {
  if (!query) return text ? [{ text, match: false }] : [];
  const pattern = new RegExp(escapeRegExp(query), 'giu');
  const parts: TextPart[] = [];
  let last = 0;
  for (const found of text.matchAll(pattern)) {
    const start = found.index ?? 0;
    if (found[0].length === 0) continue;
    if (start > last) parts.push({ text: text.slice(last, start), match: false });
    parts.push({ text: found[0], match: true });
    last = start + found[0].length;
  }
  if (last < text.length) parts.push({ text: text.slice(last), match: false });
  return parts;
}
