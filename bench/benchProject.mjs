// The benchmarks' manuscript: 40 chapters of 5 scenes, 200,000 words, the
// first scene holding 10,000 of them (100 paragraphs of 100 words), the rest
// sharing the other 190,000; a few codex entries whose names run through the
// text, so name highlighting has work to do. Stored as the front end's
// persistence envelopes.
export const BENCH_PROJECT_ID = 'bench-project';
export const BIG_SCENE_ID = 'bench-scene-0';
export const BIG_SCENE_WORDS = 10000;

/**
 * Every stored domain of the project, keyed by domain name, and the paragraph
 * texts of the big scene. Self-contained (no outside names), so a page can
 * run its source and build the project itself: the inspector's socket is no
 * place for megabytes.
 */
export function benchDomains({ chapters: chapterCount = 40, scenesPerChapter = 5, totalWords = 200000, bigSceneWords = 10000 } = {}) {
  const vocabulary = (
    'the fog rose from the river as she walked along marrow street carrying a lamp and a letter ' +
    'Anna watched the harbour while Tobias counted the bells of Greywater and the gulls cried over the slate roofs'
  ).split(' ');
  const words = (n, seed) => Array.from({ length: n }, (_, i) => vocabulary[(i * 7 + seed) % vocabulary.length]).join(' ');
  const paragraphs = (total, seed) => {
    const texts = [];
    for (let done = 0, i = 0; done < total; i += 1) {
      const n = Math.min(100, total - done);
      texts.push(`${words(n, seed + i)}.`);
      done += n;
    }
    return texts;
  };
  const content = (texts, seed) =>
    JSON.stringify({
      type: 'doc',
      content: texts.map((text, i) => ({
        type: 'paragraph',
        attrs: { pid: `p${seed.toString(36)}x${i.toString(36)}`.padEnd(8, '0').slice(0, 8) },
        content: [{ type: 'text', text }],
      })),
    });
  const projectId = 'bench-project';
  const at = '2026-01-01T00:00:00.000Z';
  const sceneCount = chapterCount * scenesPerChapter;
  const restWords = Math.round((totalWords - bigSceneWords) / (sceneCount - 1));
  const chapters = Array.from({ length: chapterCount }, (_, c) => ({ id: `bench-ch-${c}`, projectId, title: `Chapter ${c + 1}`, order: c + 1, updatedAt: at }));
  const scenes = [];
  const records = [];
  let total = 0;
  let bigScene = [];
  for (let s = 0; s < sceneCount; s += 1) {
    const count = s === 0 ? bigSceneWords : restWords;
    total += count;
    const id = `bench-scene-${s}`;
    const texts = paragraphs(count, s);
    if (s === 0) bigScene = texts;
    scenes.push({ id, chapterId: chapters[Math.floor(s / scenesPerChapter)].id, title: `Scene ${s + 1}`, status: 'draft', wordCount: count, pov: '', act: 1, tags: [], tension: 0, synopsis: '', order: s % scenesPerChapter });
    records.push({ id, title: `Scene ${s + 1}`, wordCount: count, updatedAt: at, content: content(texts, s) });
  }
  const codex = [
    ['Anna Marrow', ['Anna'], 'character'],
    ['Tobias', ['Toby'], 'character'],
    ['Greywater', [], 'location'],
    ['Marrow Street', [], 'location'],
  ].map(([name, aliases, type], i) => ({ id: `bench-codex-${i}`, projectId, name, type, description: `${name} of the bench novel.`, emoji: '', tags: [], aliases, fields: {}, linkedScenes: [] }));
  const project = { id: projectId, title: 'Bench novel', genre: '', emoji: '📘', cover: '', words: total, chapters: chapterCount, progress: 0, updatedAt: at };
  return { projectId, words: total, bigScene, domains: { projects: [project], chapters, scenes, 'scene-records': records, codex } };
}

/**
 * Script for the page that builds the project, stores it and makes it the
 * one resumed at the next start with the given scene open; answers its words.
 */
export function seedScript(sceneId, crdt = '1') {
  return `(() => {
    const { projectId, words, domains } = (${benchDomains.toString()})();
    const savedAt = new Date().toISOString();
    for (const [domain, data] of Object.entries(domains)) {
      localStorage.setItem('quillstead:db:' + domain, JSON.stringify({ schemaVersion: 1, savedAt, data }));
    }
    localStorage.setItem('quillstead:lastProject', projectId);
    localStorage.setItem('quillstead:lastScene:' + projectId, ${JSON.stringify(sceneId)});
    localStorage.setItem('qs_crdt_sync', ${JSON.stringify(crdt)});
    return words;
  })()`;
}

/** Script for the bare floor's page: the big scene's paragraphs in one contenteditable. */
export function bareEditableScript() {
  return `(() => {
    const { bigScene } = (${benchDomains.toString()})();
    const view = document.createElement('div');
    view.contentEditable = 'true';
    view.style.cssText = 'width:820px;margin:0 auto;padding:48px;font:18px/1.7 serif';
    for (const text of bigScene) {
      const p = document.createElement('p');
      p.textContent = text;
      view.appendChild(p);
    }
    document.body.replaceChildren(view);
    return bigScene.length;
  })()`;
}

export const quantile = (list, q) => {
  const sorted = [...list].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};

export const median = (list) => quantile(list, 0.5);

/** Skips the first-start welcome wizard when a Playwright page shows it. */
export async function skipWelcome(page) {
  const wizard = page.getByRole('dialog', { name: 'Welcome to Quillstead' });
  if (!(await wizard.isVisible().catch(() => false))) return;
  await wizard.getByRole('button', { name: 'Continue' }).click();
  await wizard.getByRole('button', { name: 'Skip for now' }).click();
}
