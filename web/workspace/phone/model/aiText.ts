// An AI answer goes into the scene as text: paragraphs at blank lines, each
// holding plain text nodes. The answer is never read as markup.
export interface TextParagraph {
  type: 'paragraph';
  content?: { type: 'text'; text: string }[];
}

export function aiParagraphs(answer: string): TextParagraph[] {
  return answer
    .replace(/\r\n?/g, '\n')
    .split(/\n\s*\n/)
    .map((block) => block.replace(/\s*\n\s*/g, ' ').trim())
    .filter((block) => block.length > 0)
    .map((text) => ({ type: 'paragraph', content: [{ type: 'text', text }] }));
}

interface InsertingEditor {
  isDestroyed: boolean;
  chain(): { focus(): { insertContent(content: unknown): { run(): boolean } } };
}

/** True when the text went in. */
export function insertAiText(editor: InsertingEditor | null, answer: string): boolean {
  if (!editor || editor.isDestroyed) return false;
  const paragraphs = aiParagraphs(answer);
  if (paragraphs.length === 0) return false;
  return editor.chain().focus().insertContent(paragraphs).run();
}
