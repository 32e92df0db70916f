// With CRDT sync on a scene's text is stored twice: as the CRDT document (on
// every keystroke) and as the scene record (on save). Normally the document is
// ahead; after a failed document write, or an edit made with CRDT sync off,
// the record is. At load the newer one wins and the other is kept aside.
import * as Y from 'yjs';
import { base64ToBytes, bytesToBase64, readCrdtLocalState, readCrdtUpdateLog } from '../../../data/crdt';
import type { SceneRecord } from '../../../data/functions';
import { keepAside } from '../../../data/persistence/quarantine';
import logger from '../../../platform/logger';
import { comparableDocText, isSceneCrdtDocEmpty, parseSceneContent, sceneCrdtDocJSON, sceneCrdtDocText } from '../core';

export type NewerSceneText = 'same' | 'doc' | 'record';

/** The document's state vector as the record keeps it. */
export function crdtClockOf(doc: Y.Doc): string {
  return bytesToBase64(Y.encodeStateVector(doc));
}

function clockAhead(a: Map<number, number>, b: Map<number, number>): boolean {
  for (const [client, clock] of a) if (clock > (b.get(client) ?? 0)) return true;
  return false;
}

/**
 * Which text is newer. The record's clock says which document state it was
 * taken from: a document with changes beyond it is newer; a record whose
 * clock the document has not reached (its changes never got stored), or whose
 * text differs from a document that has not moved since (an edit with CRDT
 * sync off), is newer. Without a clock, or when both moved, the times decide;
 * a log of changes not yet folded into the state means the document moved
 * just before the last stop.
 */
export function newerSceneText(projectId: string, sceneId: string, doc: Y.Doc, record: SceneRecord): NewerSceneText {
  if (sceneCrdtDocText(doc) === comparableDocText(parseSceneContent(record.content))) return 'same';
  if (isSceneCrdtDocEmpty(doc)) return 'record';
  if (record.crdtClock) {
    try {
      const docClock = Y.decodeStateVector(Y.encodeStateVector(doc));
      const recordClock = Y.decodeStateVector(base64ToBytes(record.crdtClock));
      const docAhead = clockAhead(docClock, recordClock);
      const recordAhead = clockAhead(recordClock, docClock);
      if (docAhead !== recordAhead) return docAhead ? 'doc' : 'record';
      if (!docAhead) return 'record';
    } catch {
      // An unreadable clock: the times decide.
    }
  }
  const docTime = readCrdtUpdateLog(projectId, 'scene', sceneId).length > 0
    ? Number.POSITIVE_INFINITY
    : Date.parse(readCrdtLocalState(projectId, 'scene', sceneId)?.updatedAt ?? '') || 0;
  const recordTime = Date.parse(record.updatedAt) || 0;
  return recordTime > docTime ? 'record' : 'doc';
}

/** Keeps the text that lost at load, readable and whole, beside the writer's data. */
export function keepLosingSceneText(sceneId: string, loser: 'doc' | 'record', doc: Y.Doc, record: SceneRecord): void {
  const lost = loser === 'doc' ? sceneCrdtDocText(doc) : comparableDocText(parseSceneContent(record.content));
  if (!lost) return;
  const content = loser === 'doc' ? JSON.stringify(sceneCrdtDocJSON(doc)) : record.content;
  const keptUnder = keepAside(`scene:${sceneId}:${loser === 'doc' ? 'crdt' : 'record'}`, JSON.stringify({ sceneId, title: record.title, content }));
  logger.warn(
    `[editor] scene ${sceneId}: the ${loser === 'doc' ? 'record' : 'CRDT document'} was newer; the other text is kept under ${keptUnder ?? '(nowhere: storage full)'}`,
    'editor',
  );
}
