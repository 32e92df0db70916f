import { forgetWindowState } from '@/platform/windowState';
import * as Y from 'yjs';
import { crdtOutboxSettled, readCrdtLocalState, readCrdtOutbox } from '../../../data/crdt';
import { editorComparableText, editorSceneContent } from './editorContent';
import { comparableDocText } from './normalizeText';
import { parseSceneContent } from './parseSceneContent';
import {
  bindSceneCrdtDoc,
  consumeSceneSeeded,
  dropSceneCrdtDoc,
  getSceneCrdtDoc,
  isSceneCrdtDocEmpty,
  openSceneCrdtDoc,
  reseedSceneCrdtDocIfLonger,
  sceneCrdtDocText,
  seedSceneCrdtDoc,
} from './sceneCrdt';
import { makeBoundTestEditor } from './testEditor';

const P = 'proj-1';
const S = 'scene-1';

const record = (...texts: string[]) =>
  JSON.stringify({
    type: 'doc',
    content: texts.map((text, i) => ({
      type: 'paragraph',
      content: i === 0 ? [{ type: 'text', text: text.slice(0, 3), marks: [{ type: 'bold' }] }, { type: 'text', text: text.slice(3) }] : [{ type: 'text', text }],
    })),
  });

beforeEach(() => forgetWindowState('crdt store'));

/** Simulates a restart: the window forgets its documents and rebuilds them from storage. */
function restart(): void {
  forgetWindowState('crdt store');
}

describe('seeding a scene document from its record', () => {
  it('seeds an absent document, stores its state with headSeq 0 and marks it seeded once', () => {
    const { doc, seeded } = bindSceneCrdtDoc(P, S, record('Hello there.', 'Second paragraph.'));
    expect(seeded).toBe(true);
    expect(sceneCrdtDocText(doc)).toBe('Hello there. Second paragraph.');
    expect(readCrdtLocalState(P, 'scene', S)?.headSeq).toBe(0);
    expect(consumeSceneSeeded(P, S)).toBe(true);
    expect(consumeSceneSeeded(P, S)).toBe(false);
  });

  it('never overwrites a document that has content with the record, even a longer record', async () => {
    const opened = openSceneCrdtDoc({ projectId: P, sceneId: S, recordContent: record('Old text that was saved.') });
    expect(opened.seeded).toBe(true);
    const editor = await makeBoundTestEditor(opened.doc);
    // The writer deletes most of it; the document is stored at once, the record only on save.
    editor.commands.setContent({ type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'New.' }] }] });
    editor.destroy();
    opened.stop();
    restart();

    const again = bindSceneCrdtDoc(P, S, record('Old text that was saved.'));
    expect(again.seeded).toBe(false);
    expect(sceneCrdtDocText(again.doc)).toBe('New.');
    expect(reseedSceneCrdtDocIfLonger(P, S, record('Old text that was saved.'))).toBe(false);
    expect(sceneCrdtDocText(getSceneCrdtDoc(P, S))).toBe('New.');
  });

  it('queues the seed of a cloud project like any local change, so the server gets the seeded blocks', async () => {
    const opened = openSceneCrdtDoc({ projectId: P, sceneId: S, cloudProjectId: 'cloud-1', recordContent: record('Seeded text.') });
    await crdtOutboxSettled();
    expect(readCrdtOutbox().map((entry) => [entry.docType, entry.docId])).toEqual([['scene', S]]);
    opened.stop();
  });

  it('seeds an empty document and leaves an empty one alone when the record is empty too', () => {
    const doc = getSceneCrdtDoc(P, S);
    doc.getXmlFragment('default').insert(0, [new Y.XmlElement('paragraph')]);
    expect(isSceneCrdtDocEmpty(doc)).toBe(true);
    expect(bindSceneCrdtDoc(P, S, '').seeded).toBe(false);
    expect(bindSceneCrdtDoc(P, S, record('Text arrives.')).seeded).toBe(true);
    expect(sceneCrdtDocText(getSceneCrdtDoc(P, S))).toBe('Text arrives.');
  });

  it('replaces the document on an explicit restore, and the restored state survives a restart', () => {
    bindSceneCrdtDoc(P, S, record('First version.'));
    seedSceneCrdtDoc(P, S, record('Restored version.'));
    restart();
    expect(sceneCrdtDocText(getSceneCrdtDoc(P, S))).toBe('Restored version.');
  });

  it('reseeds only an empty document from a non-empty record', () => {
    expect(reseedSceneCrdtDocIfLonger(P, S, '')).toBe(false);
    expect(reseedSceneCrdtDocIfLonger(P, S, record('Some text.'))).toBe(true);
    expect(reseedSceneCrdtDocIfLonger(P, S, record('Some text. And far more text than before.'))).toBe(false);
  });

  it('keeps the text of a record with marks the schema does not know', () => {
    const odd = JSON.stringify({
      type: 'doc',
      content: [{ type: 'paragraph', content: [{ type: 'text', text: 'Kept words', marks: [{ type: 'sparkle' }] }] }, { type: 'mystery', content: [{ type: 'text', text: 'Odd block' }] }],
    });
    const { doc } = bindSceneCrdtDoc(P, S, odd);
    expect(sceneCrdtDocText(doc)).toBe('Kept words Odd block');
  });
});

describe('one normaliser for record, document and editor text', () => {
  it('finds the three texts equal for a formatted multi-paragraph scene', async () => {
    const content = record('Hello world.', 'The next line', '');
    const { doc } = bindSceneCrdtDoc(P, S, content);
    const editor = await makeBoundTestEditor(doc);
    const stored = comparableDocText(parseSceneContent(content));
    expect(stored).toBe('Hello world. The next line');
    expect(sceneCrdtDocText(doc)).toBe(stored);
    expect(editorComparableText(editor)).toBe(stored);
    // What the editor saves reads back as the same text.
    expect(comparableDocText(parseSceneContent(editorSceneContent(editor)))).toBe(stored);
    editor.destroy();
  });

  it('writes typing into the document and keeps the CRDT undo usable', async () => {
    const { doc } = bindSceneCrdtDoc(P, S, record('Start.'));
    const editor = await makeBoundTestEditor(doc);
    editor.commands.setTextSelection(editor.state.doc.content.size - 1);
    editor.commands.insertContent(' More.');
    expect(sceneCrdtDocText(doc)).toBe('Start. More.');
    expect(editor.can().undo()).toBe(true);
    editor.commands.undo();
    expect(sceneCrdtDocText(doc)).toBe('Start.');
    editor.destroy();
    dropSceneCrdtDoc(P, S);
  });
});
