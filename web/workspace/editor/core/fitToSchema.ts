import type { Node as PmNode, Schema } from '@tiptap/pm/model';
import { assignStoredPids } from './computeParagraphPid';
import { docPlainText } from './docPlainText';
import type { SceneDocument, SceneNode } from './sceneDocument';
import { textToSceneDocument } from './textToSceneDocument';

function cleanNode(node: SceneNode, schema: Schema): SceneNode | SceneNode[] | null {
  if (!node || typeof node.type !== 'string') return null;
  const type = schema.nodes[node.type];
  if (!type) {
    // An unknown block keeps its words as plain paragraphs; an unknown inline keeps its text.
    const text = docPlainText(node);
    if (!text) return null;
    return node.content?.some((c) => c?.type === 'text') || typeof node.text === 'string'
      ? { type: 'text', text }
      : textToSceneDocument(text).content;
  }
  const out: SceneNode = { ...node };
  if (node.marks) {
    const marks = node.marks.filter((mark) => mark && typeof mark.type === 'string' && schema.marks[mark.type]);
    if (marks.length) out.marks = marks;
    else delete out.marks;
  }
  if (Array.isArray(node.content)) {
    out.content = node.content.flatMap((child) => {
      const cleaned = cleanNode(child, schema);
      return cleaned === null ? [] : Array.isArray(cleaned) ? cleaned : [cleaned];
    });
  }
  if (node.type === 'text' && !node.text) return null;
  return out;
}

/**
 * The stored document as a node of the editor's schema. Unknown marks are
 * dropped and unknown nodes become their text; when the structure still does
 * not fit, the text is kept as plain paragraphs. The writer's words are never
 * replaced by an empty scene here.
 */
export function fitSceneDocumentToSchema(doc: SceneDocument, schema: Schema): PmNode {
  try {
    const node = schema.nodeFromJSON(doc);
    node.check();
    return node;
  } catch {
    // fall through to the lenient forms
  }
  try {
    const node = schema.nodeFromJSON(cleanNode(doc, schema) as SceneNode);
    node.check();
    return node;
  } catch {
    return schema.nodeFromJSON(assignStoredPids(textToSceneDocument(docPlainText(doc))));
  }
}
