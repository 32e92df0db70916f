import { CRDT_SYNC_SWITCH_KEY } from '../../../data/crdt';
import { computeParagraphPid, fnv1aPid } from './computeParagraphPid';
import { parseSceneContent } from './parseSceneContent';
import { EMPTY_SCENE_CONTENT, emptySceneDocument, type SceneDocument } from './sceneDocument';

const realDoc: SceneDocument = {
  type: 'doc',
  content: [
    { type: 'heading', attrs: { level: 1, pid: 'h0000001' }, content: [{ type: 'text', text: 'Arrival' }] },
    { type: 'paragraph', attrs: { pid: 'p0000001' }, content: [{ type: 'text', text: 'The train was late.' }] },
  ],
};

function wrap(doc: SceneDocument, times: number): string {
  let text = JSON.stringify(doc);
  for (let i = 0; i < times; i += 1) {
    text = JSON.stringify({ type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text }] }] });
  }
  return text;
}

function withoutPids(doc: SceneDocument): unknown {
  return JSON.parse(JSON.stringify(doc), (key, value) => {
    if (key === 'pid') return undefined;
    if (key === 'attrs' && value && Object.keys(value).length === 0) return undefined;
    return value;
  });
}

describe('parseSceneContent reads every stored form', () => {
  it.each([
    ['nothing', undefined],
    ['null', null],
    ['empty text', ''],
    ['JSON that is not a document', '{"type":"paragraph"}'],
    ['a JSON array', '[1,2]'],
    ['a JSON number', '42'],
    ['a document without blocks', '{"type":"doc","content":[]}'],
  ])('%s gives the empty scene', (_name, content) => {
    expect(withoutPids(parseSceneContent(content))).toEqual(emptySceneDocument());
  });

  it('keeps a plain sentence that is not JSON as one paragraph of that text', () => {
    const doc = parseSceneContent('She opened the door. "Hello?"');
    expect(doc.content).toHaveLength(1);
    expect(doc.content[0].content).toEqual([{ type: 'text', text: 'She opened the door. "Hello?"' }]);
  });

  it('returns a stored document as it was, pids included', () => {
    expect(parseSceneContent(JSON.stringify(realDoc))).toEqual(realDoc);
  });

  it.each([1, 2, 4])('unwraps a document wrapped %i times', (times) => {
    expect(parseSceneContent(wrap(realDoc, times))).toEqual(realDoc);
  });

  it('gives the empty scene for a document wrapped five times', () => {
    expect(withoutPids(parseSceneContent(wrap(realDoc, 5)))).toEqual(emptySceneDocument());
  });

  it('reads the stored empty scene', () => {
    const doc = parseSceneContent(EMPTY_SCENE_CONTENT);
    expect(doc.content).toHaveLength(1);
    expect(doc.content[0].type).toBe('paragraph');
  });
});

describe('stored paragraphs without a pid', () => {
  const stored = JSON.stringify({
    type: 'doc',
    content: [
      { type: 'paragraph', content: [{ type: 'text', text: 'Yes.' }] },
      { type: 'paragraph', content: [{ type: 'text', text: 'Yes.' }] },
      { type: 'paragraph' },
      { type: 'paragraph' },
      { type: 'heading', attrs: { level: 2 }, content: [{ type: 'text', text: 'Later' }] },
      { type: 'blockquote', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'Quoted' }] }] },
      { type: 'paragraph', attrs: { pid: 'keepme01' }, content: [{ type: 'text', text: 'Kept' }] },
    ],
  });

  function pids(doc: SceneDocument): string[] {
    const out: string[] = [];
    const walk = (node: { attrs?: Record<string, unknown>; content?: unknown[] }) => {
      if (typeof node.attrs?.pid === 'string') out.push(node.attrs.pid);
      (node.content as typeof node[] | undefined)?.forEach(walk);
    };
    walk(doc);
    return out;
  }

  it.each([
    ['CRDT sync on', null],
    ['CRDT sync off', '0'],
  ])('get the same distinct 8-character ids on every load (%s)', (_mode, switchValue) => {
    if (switchValue !== null) localStorage.setItem(CRDT_SYNC_SWITCH_KEY, switchValue);
    const first = pids(parseSceneContent(stored));
    const second = pids(parseSceneContent(stored));
    expect(first).toEqual(second);
    expect(first).toHaveLength(7);
    expect(new Set(first).size).toBe(7);
    for (const pid of first.filter((p) => p !== 'keepme01')) expect(pid).toMatch(/^0[0-9a-z]{7}$/);
    expect(first).toContain('keepme01');
  });

  it('hashes the node with its processed children and without attrs', () => {
    const node = { type: 'paragraph', attrs: { textAlign: 'center' }, content: [{ type: 'text', text: 'Yes.' }] };
    const expected = fnv1aPid(JSON.stringify({ type: 'paragraph', content: [{ type: 'text', text: 'Yes.' }] }));
    expect(computeParagraphPid(node, node.content)).toBe(expected);
    expect(expected).toHaveLength(8);
  });

  it('computes FNV-1a over UTF-16 code units in base 36', () => {
    // FNV-1a 32 of "" is the offset basis; of "a" is 0xe40c292c.
    expect(fnv1aPid('')).toBe((2166136261).toString(36).padStart(8, '0'));
    expect(fnv1aPid('a')).toBe((0xe40c292c).toString(36).padStart(8, '0'));
  });
});
