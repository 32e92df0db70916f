import { emptySceneDocument, type SceneDocument, type SceneNode } from './sceneDocument';

/**
 * A scene document from plain text: one paragraph per line, the text kept as
 * text nodes. Strings that reach the editor (AI drafts, codex descriptions)
 * go through here, never through HTML parsing, so "<img onerror=…>" stays text.
 */
export function textToSceneDocument(text: string | null | undefined): SceneDocument {
  if (!text) return emptySceneDocument();
  const lines = text.replace(/\r\n?/g, '\n').split('\n');
  const content: SceneNode[] = lines.map((line) =>
    line ? { type: 'paragraph', content: [{ type: 'text', text: line }] } : { type: 'paragraph' },
  );
  return { type: 'doc', content };
}

/** Inline content for inserting text at the cursor: paragraphs as nodes, never HTML. */
export function textToSceneBlocks(text: string): SceneNode[] {
  return textToSceneDocument(text).content;
}
