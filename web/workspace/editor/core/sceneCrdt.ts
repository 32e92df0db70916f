import * as Y from 'yjs';
import { prosemirrorToYXmlFragment, yXmlFragmentToProsemirrorJSON } from 'y-prosemirror';
import {
  bytesToBase64,
  forgetCrdtDoc,
  getCrdtDoc,
  getCrdtHeadSeq,
  observeCrdtDoc,
  writeCrdtLocalState,
} from '../../../data/crdt';
import logger from '../../../platform/logger';
import { docPlainText } from './docPlainText';
import { fitSceneDocumentToSchema } from './fitToSchema';
import { normalizeSceneText } from './normalizeText';
import { parseSceneContent } from './parseSceneContent';
import { PID_NODE_TYPES, type SceneDocument } from './sceneDocument';
import { sceneSchema } from './sceneExtensions';

/** The fragment of a scene document that holds the editor content. */
export const SCENE_FRAGMENT = 'default';

export function getSceneCrdtDoc(projectId: string, sceneId: string): Y.Doc {
  return getCrdtDoc(projectId, 'scene', sceneId);
}

export function dropSceneCrdtDoc(projectId: string, sceneId: string): void {
  forgetCrdtDoc(projectId, 'scene', sceneId);
}

export function sceneFragment(doc: Y.Doc): Y.XmlFragment {
  return doc.getXmlFragment(SCENE_FRAGMENT);
}

/** The document content as scene JSON (for refreshing the record from the document). */
export function sceneCrdtDocJSON(doc: Y.Doc): SceneDocument {
  const json = yXmlFragmentToProsemirrorJSON(sceneFragment(doc)) as SceneDocument;
  return Array.isArray(json.content) && json.content.length ? json : { type: 'doc', content: [{ type: 'paragraph' }] };
}

/** Comparable text of the document (the same normaliser as stored and editor text). */
export function sceneCrdtDocText(doc: Y.Doc): string {
  return normalizeSceneText(docPlainText(yXmlFragmentToProsemirrorJSON(sceneFragment(doc))));
}

/** Empty: no blocks, or only text blocks without any text (a fresh scene, an unseeded document). */
export function isSceneCrdtDocEmpty(doc: Y.Doc): boolean {
  const fragment = sceneFragment(doc);
  if (fragment.length === 0) return true;
  const onlyTextBlocks = fragment.toArray().every((child) => child instanceof Y.XmlElement && PID_NODE_TYPES.has(child.nodeName));
  return onlyTextBlocks && sceneCrdtDocText(doc) === '';
}

const seededKeys = new Set<string>();

function seededKey(projectId: string, sceneId: string): string {
  return `${projectId}:scene:${sceneId}`;
}

export function markSceneSeeded(projectId: string, sceneId: string): void {
  seededKeys.add(seededKey(projectId, sceneId));
}

/** True once after `markSceneSeeded`: the sync binding then skips its first pull. */
export function consumeSceneSeeded(projectId: string, sceneId: string): boolean {
  return seededKeys.delete(seededKey(projectId, sceneId));
}

function writeSceneContent(doc: Y.Doc, content: string | null | undefined): void {
  const fragment = sceneFragment(doc);
  const node = fitSceneDocumentToSchema(parseSceneContent(content), sceneSchema());
  doc.transact(() => {
    fragment.delete(0, fragment.length);
    prosemirrorToYXmlFragment(node, fragment);
  });
}

function storeSceneState(projectId: string, sceneId: string, doc: Y.Doc, headSeq: number): void {
  writeCrdtLocalState(projectId, 'scene', sceneId, {
    headSeq,
    stateBase64: bytesToBase64(Y.encodeStateAsUpdate(doc)),
    updatedAt: new Date().toISOString(),
  });
}

function recordHasContent(content: string | null | undefined): boolean {
  const doc = parseSceneContent(content);
  return !!normalizeSceneText(docPlainText(doc)) || !doc.content.every((block) => PID_NODE_TYPES.has(block.type));
}

/**
 * Replaces the scene's CRDT document by the stored content. Only for a
 * document that is absent or empty, or for an explicit restore or import:
 * otherwise the document is newer than the record and this would drop text.
 */
export function seedSceneCrdtDoc(projectId: string, sceneId: string, content: string | null | undefined): Y.Doc {
  dropSceneCrdtDoc(projectId, sceneId);
  const doc = getSceneCrdtDoc(projectId, sceneId);
  writeSceneContent(doc, content);
  storeSceneState(projectId, sceneId, doc, 0);
  markSceneSeeded(projectId, sceneId);
  return doc;
}

export interface SceneCrdtBinding {
  doc: Y.Doc;
  /** True when the document was filled from the record just now. */
  seeded: boolean;
}

/**
 * The document a scene's editor binds to. Once the document holds content it
 * is the scene's truth (it is written on every keystroke, the record only on
 * save) and the record is not consulted; a document that is absent or empty is
 * filled from the record first, in place, so an observer already attached
 * stores and queues the seed like any local change.
 */
export function bindSceneCrdtDoc(
  projectId: string,
  sceneId: string,
  recordContent: string | null | undefined,
  options: { recordIsNewer?: boolean } = {},
): SceneCrdtBinding {
  const doc = getSceneCrdtDoc(projectId, sceneId);
  // A record found newer than the document (its text never reached the document's storage) replaces it.
  const fill = options.recordIsNewer || (isSceneCrdtDocEmpty(doc) && recordHasContent(recordContent));
  if (!fill) return { doc, seeded: false };
  logger.info(`[editor] seeding scene ${sceneId} from its record`, 'editor');
  writeSceneContent(doc, recordContent);
  storeSceneState(projectId, sceneId, doc, getCrdtHeadSeq(projectId, 'scene', sceneId));
  markSceneSeeded(projectId, sceneId);
  return { doc, seeded: true };
}

export interface OpenSceneCrdtDocOptions {
  projectId: string;
  sceneId: string;
  /** The record's stored content, used only when the document is absent or empty. */
  recordContent: string | null | undefined;
  /** Set for projects linked to a cloud project: local updates then go to the outbox. */
  cloudProjectId?: string | null;
  onRemote?: () => void;
  /** The record holds newer text than the document: it is written into the document as a local change. */
  recordIsNewer?: boolean;
}

export interface OpenSceneCrdtDoc extends SceneCrdtBinding {
  /** Stops storing this document's changes; call when the editor lets go of it. */
  stop: () => void;
}

/** Observes the scene's document (state stored on every change) and binds it by the seeding rule. */
export function openSceneCrdtDoc(options: OpenSceneCrdtDocOptions): OpenSceneCrdtDoc {
  const { projectId, sceneId } = options;
  const stop = observeCrdtDoc(projectId, options.cloudProjectId ?? null, 'scene', sceneId, options.onRemote);
  return { ...bindSceneCrdtDoc(projectId, sceneId, options.recordContent, { recordIsNewer: options.recordIsNewer }), stop };
}

/**
 * Reseeds from the stored content only when the document has nothing the
 * record lacks: absent or empty while the stored text is not. A document with
 * text is never overwritten by a longer record, because length says nothing
 * about which one is newer (a deletion makes the newer one shorter).
 */
export function reseedSceneCrdtDocIfLonger(projectId: string, sceneId: string, content: string | null | undefined): boolean {
  const stored = normalizeSceneText(docPlainText(parseSceneContent(content)));
  if (!stored) return false;
  if (!isSceneCrdtDocEmpty(getSceneCrdtDoc(projectId, sceneId))) return false;
  seedSceneCrdtDoc(projectId, sceneId, content);
  return true;
}
