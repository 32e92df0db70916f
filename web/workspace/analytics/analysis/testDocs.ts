// Stored scene documents for tests: each argument a paragraph, given as its
// text or as its text runs.
type Run = string | { text: string; bold?: boolean };

export function sceneJson(...paragraphs: (Run | Run[])[]): string {
  return JSON.stringify({
    type: 'doc',
    content: paragraphs.map((paragraph) => ({
      type: 'paragraph',
      content: (Array.isArray(paragraph) ? paragraph : [paragraph]).map((run) =>
        typeof run === 'string' ? { type: 'text', text: run } : { type: 'text', text: run.text, ...(run.bold ? { marks: [{ type: 'bold' }] } : {}) },
      ),
    })),
  });
}
