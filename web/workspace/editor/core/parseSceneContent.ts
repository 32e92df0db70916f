import { assignStoredPids } from './computeParagraphPid';
import { docPlainText } from './docPlainText';
import { emptySceneDocument, isSceneDocument, type SceneDocument } from './sceneDocument';

const MAX_UNWRAP_ROUNDS = 5;
const WRAPPED_DOC = /^\s*\{"type":"doc"/;

function plainParagraphDocument(text: string): SceneDocument {
  return { type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text }] }] };
}

function unwrap(content: string): SceneDocument {
  let current = content;
  for (let round = 0; round < MAX_UNWRAP_ROUNDS; round += 1) {
    let parsed: unknown;
    try {
      parsed = JSON.parse(current);
    } catch {
      return plainParagraphDocument(current);
    }
    if (!isSceneDocument(parsed)) return emptySceneDocument();
    if (!Array.isArray(parsed.content)) parsed.content = [];
    // Old saves stored a serialised document as the text of another one.
    const inner = docPlainText(parsed);
    if (!WRAPPED_DOC.test(inner)) return parsed.content.length ? parsed : emptySceneDocument();
    current = inner;
  }
  return emptySceneDocument();
}

/**
 * Every stored form of scene text as a scene document: nothing or "" is the
 * empty scene, text that is not JSON is one paragraph of that text, JSON that
 * is not a document is the empty scene, documents wrapped in documents are
 * unwrapped (up to five layers). Every paragraph and heading leaves with a pid.
 */
export function parseSceneContent(content: string | null | undefined): SceneDocument {
  if (!content) return emptySceneDocument();
  return assignStoredPids(unwrap(content));
}
