// Taking a version of one scene in a 200,000-word project (300 scenes) that
// already keeps 50 versions of every scene: what it writes to storage. Each
// version is the scene's real CRDT state. The floor is measured in the same
// run: the size of that one scene's history (the least a version can cost
// when a scene's versions are stored together), beside what the former
// layout, every scene's history in one stored value, wrote for the same step.
// Run: node bench/history-bench.mjs
import { fileURLToPath } from 'node:url';
import { join } from 'node:path';
import { createRequire } from 'node:module';

const webRoot = join(fileURLToPath(new URL('.', import.meta.url)), '..', 'web');
const require = createRequire(join(webRoot, 'package.json'));
const Y = require('yjs');
const { createServer } = await import(require.resolve('vite'));

const SCENES = 300;
const WORDS = 200_000;
const VERSIONS = 50;
const PROJECT = 'bench-project';
const TARGET = 'scene-17';

/** A local storage that counts what is written to it. */
class CountingStorage {
  map = new Map();
  writes = [];
  get length() { return this.map.size; }
  key(i) { return [...this.map.keys()][i] ?? null; }
  getItem(k) { return this.map.has(k) ? this.map.get(k) : null; }
  setItem(k, v) { this.writes.push({ key: k, chars: String(v).length }); this.map.set(k, String(v)); }
  removeItem(k) { this.map.delete(k); }
  clear() { this.map.clear(); }
}

const vocabulary = 'the fog rose from the river as she walked along marrow street carrying a lamp and a letter'.split(' ');
function sceneState(scene, edit) {
  const doc = new Y.Doc();
  const fragment = doc.getXmlFragment('default');
  const perScene = Math.ceil(WORDS / SCENES);
  const paragraphs = [];
  for (let w = 0; w < perScene; w += 60) {
    const p = new Y.XmlElement('paragraph');
    p.insert(0, [new Y.XmlText(Array.from({ length: Math.min(60, perScene - w) }, (_, i) => vocabulary[(i + w + scene + edit) % vocabulary.length]).join(' '))]);
    paragraphs.push(p);
  }
  fragment.insert(0, paragraphs);
  return Buffer.from(Y.encodeStateAsUpdate(doc)).toString('base64');
}

const storage = new CountingStorage();
globalThis.localStorage = storage;
const server = await createServer({ root: webRoot, configFile: false, logLevel: 'error', server: { middlewareMode: true }, appType: 'custom' });
try {
  const history = await server.ssrLoadModule('/data/history/sceneVersions.ts');
  const now = Date.now();
  // Fifty versions a scene, a day apart, so thinning keeps them all.
  const legacy = {};
  for (let s = 0; s < SCENES; s += 1) {
    const sceneId = `scene-${s}`;
    const list = Array.from({ length: VERSIONS }, (_, v) => ({
      id: `ver-${s}-${v}`,
      projectId: PROJECT,
      sceneId,
      createdAt: new Date(now - (v + 1) * 86_400_000).toISOString(),
      wordCount: Math.ceil(WORDS / SCENES),
      snapshotBase64: sceneState(s, v),
    }));
    storage.setItem(history.sceneHistoryKey(PROJECT, sceneId), JSON.stringify(list));
    legacy[`${PROJECT}:${sceneId}`] = list;
  }
  history.readSceneVersions(PROJECT, TARGET);

  storage.writes = [];
  const version = history.addSceneVersion({ projectId: PROJECT, sceneId: TARGET, wordCount: 667, snapshotBase64: sceneState(17, 99) }, now);
  if (!version) throw new Error('the version was not stored');
  const written = storage.writes;
  const keys = [...new Set(written.map((w) => w.key))];
  if (keys.length !== 1 || keys[0] !== history.sceneHistoryKey(PROJECT, TARGET)) throw new Error(`wrote other keys: ${keys.join(', ')}`);
  const bytes = written.reduce((sum, w) => sum + w.chars, 0);
  const kept = history.readSceneVersions(PROJECT, TARGET).length;

  // The same step in the former layout: the whole shared value written again.
  legacy[`${PROJECT}:${TARGET}`] = [{ ...version }, ...legacy[`${PROJECT}:${TARGET}`]].slice(0, VERSIONS);
  const legacyChars = JSON.stringify(legacy).length;
  const floor = storage.getItem(history.sceneHistoryKey(PROJECT, TARGET)).length;

  console.log(`project: ${WORDS} words in ${SCENES} scenes, ${VERSIONS} versions per scene; ${TARGET} keeps ${kept} after the new one`);
  console.log(`keys written per version: ${keys.length} (${keys[0]})`);
  console.log(`characters written per version: ${bytes} (≈ ${(bytes * 2 / 1024).toFixed(0)} KiB as UTF-16)`);
  console.log(`floor, that scene's history alone: ${floor}; ratio ${(bytes / floor).toFixed(3)}`);
  console.log(`former layout (one value for every scene): ${legacyChars}; this layout writes ${(bytes / legacyChars * 100).toFixed(2)}% of it`);
} finally {
  await server.close();
}
