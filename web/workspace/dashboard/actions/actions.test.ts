import type { LocalChapter, LocalProject, LocalScene } from '@/data/functions/types';
import { findProjectTemplate, plannedStructure } from '../model/templates';
import { createProjectWithStructure, ProjectCreateError, type StructureWriter } from './createWithStructure';

const BLANK = { chapterTitle: 'Chapter 1', sceneTitle: 'Scene 1' };
const record: LocalProject = { id: 'p-new', title: 'Night', genre: 'Fantasy', emoji: '🌙', cover: '', words: 0, chapters: 0, progress: 0, updatedAt: '', goal: 90000 };

/** An in-memory writer that can be told to fail at its n-th write. */
function memoryWriter(failAtWrite = Number.POSITIVE_INFINITY) {
  const db = { projects: [] as LocalProject[], chapters: [] as LocalChapter[], scenes: [] as LocalScene[] };
  let writes = 0;
  const step = () => {
    writes += 1;
    if (writes === failAtWrite) throw new Error('quota exceeded');
  };
  const writer: StructureWriter = {
    async createProject(project) { step(); db.projects.push(project); return project; },
    async createChapter(projectId, title) {
      step();
      const chapter = { id: `c${db.chapters.length}`, projectId, title, order: db.chapters.length + 1, updatedAt: '' };
      db.chapters.push(chapter);
      return chapter;
    },
    async createScene(chapterId, title, options) {
      step();
      const scene = { id: `s${db.scenes.length}`, chapterId, title, status: 'draft', wordCount: 0, pov: '', act: options.act ?? 1, tags: [], tension: 20, synopsis: options.synopsis ?? '', order: options.order };
      db.scenes.push(scene);
      return scene;
    },
    async deleteProject(projectId) {
      const chapterIds = new Set(db.chapters.filter((c) => c.projectId === projectId).map((c) => c.id));
      db.projects = db.projects.filter((p) => p.id !== projectId);
      db.chapters = db.chapters.filter((c) => c.projectId !== projectId);
      db.scenes = db.scenes.filter((s) => !chapterIds.has(s.chapterId));
    },
  };
  return { db, writer };
}

describe('createProjectWithStructure', () => {
  it('writes a three-act project in order, orders restarting per chapter', async () => {
    const { db, writer } = memoryWriter();
    const created = await createProjectWithStructure(writer, record, plannedStructure(findProjectTemplate('three-act'), BLANK));
    expect(db.chapters).toHaveLength(9);
    expect(db.scenes).toHaveLength(15);
    expect(created.firstScene?.title).toBe('Hook');
    expect(db.scenes.slice(0, 4).map((s) => [s.title, s.order, s.act])).toEqual([
      ['Hook', 0, 1], ['Introduce protagonist', 1, 1], ['The call', 0, 1], ['First refusal', 1, 1],
    ]);
    expect(db.scenes[0].synopsis).toBe('Grab the reader with a compelling opening image or action.');
  });

  it.each([
    ['the project record', 1],
    ['the first chapter', 2],
    ['a scene deep in the structure', 12],
    ['the very last scene', 25],
  ])('takes everything back when %s fails', async (_name, failAt) => {
    const { db, writer } = memoryWriter(failAt);
    const attempt = createProjectWithStructure(writer, record, plannedStructure(findProjectTemplate('three-act'), BLANK));
    await expect(attempt).rejects.toBeInstanceOf(ProjectCreateError);
    expect(db).toEqual({ projects: [], chapters: [], scenes: [] });
  });

  it('reports a rollback that failed too', async () => {
    const { writer } = memoryWriter(2);
    writer.deleteProject = async () => { throw new Error('still broken'); };
    const error = await createProjectWithStructure(writer, record, plannedStructure(null, BLANK)).catch((e: unknown) => e);
    expect(error).toMatchObject({ rolledBack: false });
  });
});
