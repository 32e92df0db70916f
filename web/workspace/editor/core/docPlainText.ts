import type { SceneNode } from './sceneDocument';

// Blocks are joined with a line break: joining them with nothing would turn
// "ends." + "Next" into one word for every counter and comparison downstream.
const INLINE_BREAK_TYPES: ReadonlySet<string> = new Set(['hardBreak']);

interface LooseNode {
  type?: unknown;
  text?: unknown;
  content?: unknown;
}

function isInlineContainer(children: LooseNode[]): boolean {
  return children.every((child) => child?.type === 'text' || INLINE_BREAK_TYPES.has(String(child?.type)));
}

/**
 * Plain text of a stored node (JSON form). Text blocks are separated by "\n",
 * hard breaks become "\n"; anything that is not a node gives "".
 */
export function docPlainText(node: SceneNode | unknown): string {
  if (!node || typeof node !== 'object') return '';
  const n = node as LooseNode;
  if (n.type === 'text') return typeof n.text === 'string' ? n.text : '';
  if (typeof n.type === 'string' && INLINE_BREAK_TYPES.has(n.type)) return '\n';
  if (!Array.isArray(n.content)) return '';
  const children = n.content as LooseNode[];
  if (isInlineContainer(children)) return children.map(docPlainText).join('');
  return children.map(docPlainText).join('\n');
}

/** Plain text of a live ProseMirror node, with the same separators as `docPlainText`. */
export function pmNodePlainText(node: { textBetween(from: number, to: number, block?: string, leaf?: string): string; content: { size: number } }): string {
  return node.textBetween(0, node.content.size, '\n', '\n');
}
