// Scene contents as the lines the analyses read: the block texts of a stored
// scene document, or, for older plain or marked-up text, its sentences.

interface DocNode {
  type?: unknown;
  text?: unknown;
  content?: unknown;
}

const LINE_BLOCKS = new Set(['paragraph', 'heading', 'blockquote', 'listItem', 'tableCell', 'tableHeader', 'codeBlock']);

function asDocument(text: string): DocNode | null {
  if (!text.startsWith('{')) return null;
  try {
    const value = JSON.parse(text) as DocNode | null;
    return value && typeof value === 'object' && value.type === 'doc' ? value : null;
  } catch {
    return null;
  }
}

/** Text nodes collected; a hard break and the edges of every text block end the line; empty lines dropped. */
export function blockTexts(doc: DocNode): string[] {
  const lines: string[] = [];
  let current = '';
  const endLine = () => {
    if (current.trim()) lines.push(current);
    current = '';
  };
  const visit = (node: DocNode) => {
    if (!node || typeof node !== 'object') return;
    if (node.type === 'text') {
      if (typeof node.text === 'string') current += node.text;
      return;
    }
    if (node.type === 'hardBreak') {
      endLine();
      return;
    }
    const block = typeof node.type === 'string' && LINE_BLOCKS.has(node.type);
    if (block) endLine();
    if (Array.isArray(node.content)) for (const child of node.content) visit(child as DocNode);
    if (block) endLine();
  };
  visit(doc);
  endLine();
  return lines;
}

export function stripMarkup(text: string): string {
  return text.replace(/<[^>]*>/g, ' ').replace(/&nbsp;/g, ' ');
}

/**
 * A sentence ends after ".", "!", "?", "…" or "—" followed by white space.
 * A closing quotation mark does not end one: what follows it is usually the
 * attribution ("Run!" shouted Mara), which must stay on the quotation's line.
 */
const SENTENCE_END = /(?<=[.!?…—])\s+/u;

function plainLines(part: string): string[] {
  const text = stripMarkup(part).replace(/\s+/g, ' ').trim();
  if (!text) return [];
  return text
    .split(SENTENCE_END)
    .map((line) => line.trim())
    .filter(Boolean);
}

/** The lines of one stored scene content (or of several joined by blank lines). */
export function contentLines(content: string | null | undefined): string[] {
  const text = content ?? '';
  const whole = asDocument(text.trim());
  if (whole) return blockTexts(whole);
  const lines: string[] = [];
  for (const part of text.split(/\n\s*\n/)) {
    const doc = asDocument(part.trim());
    if (doc) lines.push(...blockTexts(doc));
    else lines.push(...plainLines(part));
  }
  return lines;
}
