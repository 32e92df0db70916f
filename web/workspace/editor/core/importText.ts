import { emptySceneDocument, type SceneDocument, type SceneMark, type SceneNode } from './sceneDocument';

export const FILE_READ_ERROR = 'File read error';
export const IMPORTABLE_EXTENSIONS = ['.txt', '.md'] as const;

const HEADING_LINE = /^(#{1,3})\s+(.*)$/;
// Leftmost delimiter wins; no nesting; at least one character inside.
const INLINE_PATTERN = /\*\*([^*]+?)\*\*|\*([^*]+?)\*|_([^_]+?)_|`([^`]+?)`/g;

function inlineNodes(text: string): SceneNode[] {
  const nodes: SceneNode[] = [];
  let last = 0;
  for (const match of text.matchAll(INLINE_PATTERN)) {
    const at = match.index ?? 0;
    if (at > last) nodes.push({ type: 'text', text: text.slice(last, at) });
    const [, bold, starItalic, underscoreItalic, code] = match;
    const mark: SceneMark = { type: bold ? 'bold' : code ? 'code' : 'italic' };
    nodes.push({ type: 'text', text: bold ?? starItalic ?? underscoreItalic ?? code, marks: [mark] });
    last = at + match[0].length;
  }
  if (last < text.length) nodes.push({ type: 'text', text: text.slice(last) });
  return nodes;
}

function block(type: string, text: string, attrs?: Record<string, unknown>): SceneNode {
  const content = inlineNodes(text);
  const node: SceneNode = { type };
  if (attrs) node.attrs = attrs;
  if (content.length) node.content = content;
  return node;
}

/**
 * A text or Markdown file as a scene: "# " to "### " lines are headings; a
 * run of other non-blank lines (heading-like lines after the first included)
 * becomes one paragraph joined with spaces.
 */
export function importedTextToDocument(text: string): SceneDocument {
  const lines = text.replace(/\r\n/g, '\n').split('\n');
  const content: SceneNode[] = [];
  let i = 0;
  while (i < lines.length) {
    const line = lines[i];
    if (!line.trim()) {
      i += 1;
      continue;
    }
    const heading = HEADING_LINE.exec(line);
    if (heading) {
      content.push(block('heading', heading[2], { level: heading[1].length }));
      i += 1;
      continue;
    }
    const run: string[] = [];
    while (i < lines.length && lines[i].trim()) run.push(lines[i++]);
    content.push(block('paragraph', run.join(' ')));
  }
  return content.length ? { type: 'doc', content } : emptySceneDocument();
}

export function readTextFile(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(typeof reader.result === 'string' ? reader.result : '');
    reader.onerror = () => reject(new Error(FILE_READ_ERROR));
    reader.readAsText(file, 'utf-8');
  });
}

export function isImportableFileName(name: string): boolean {
  const lower = name.toLowerCase();
  return IMPORTABLE_EXTENSIONS.some((ext) => lower.endsWith(ext));
}
