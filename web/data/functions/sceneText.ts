// Plain text of a stored scene document, for search and snippets.

interface Node {
  type?: unknown;
  text?: unknown;
  content?: unknown;
}

export function nodePlainText(node: unknown): string {
  if (!node || typeof node !== 'object') return '';
  const n = node as Node;
  if (n.type === 'text') return typeof n.text === 'string' ? n.text : '';
  return Array.isArray(n.content) ? n.content.map(nodePlainText).join(' ') : '';
}

/** Unparsable content has no text. */
export function scenePlainText(content: string | undefined): string {
  if (!content) return '';
  try {
    return nodePlainText(JSON.parse(content));
  } catch {
    return '';
  }
}

export function searchSnippet(text: string, query: string): string {
  const at = text.toLowerCase().indexOf(query.toLowerCase());
  if (at < 0) return text.slice(0, 160).trim();
  const start = Math.max(0, at - 80);
  const end = Math.min(text.length, at + query.length + 80);
  return `${start > 0 ? '…' : ''}${text.slice(start, end).trim()}${end < text.length ? '…' : ''}`;
}
