// Applying imports: a manuscript becomes a new project (or nothing, when a
// step fails); a JSON data file replaces the data only after its checks and a
// safety copy; export then import gives back the same book.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import * as data from '../../../data/functions';
import {
  dbCreateChapter,
  dbCreateProject,
  dbCreateScene,
  dbDeleteProject,
  dbGetAllChapters,
  dbGetAllScenes,
  dbGetProjects,
  dbGetScene,
  dbSaveScene,
  dbSaveWritingSession,
  dbCreateComment,
} from '../../../data/functions';
import { startFreshWindow } from '../../../data/testing/freshWindow';
import { QUARANTINE_PREFIX } from '../../../data/persistence/quarantine';
import { countWords } from '../../editor/core/countWords';
import { buildDataExport, dataExportText } from '../export/dataExport';
import { buildDocx } from '../export/docx';
import { payloadToMarkdownText } from '../export/markdownText';
import { buildExportPayload, type ExportPayload } from '../export/payload';
import { heading, para, sceneJson } from '../testFixtures';
import { applyManuscriptImport } from './applyImport';
import { parseDocx } from './docx';
import { applyJsonRestore, RestoreWouldEmptyError } from './jsonRestore';
import { parseJsonBackup } from './jsonBackup';
import { parseMarkdown } from './markdown';

const project = (id: string, title: string) => ({ id, title, genre: '', emoji: '', cover: '', words: 0, chapters: 0, progress: 0, updatedAt: '2026-01-01T00:00:00Z' });

async function writeBook(): Promise<string> {
  await dbCreateProject(project('book', 'Salt & Iron'));
  const chapters: [string, [string, string][]][] = [
    ['Arrival', [
      ['Harbour', sceneJson(para('The ship came in at dawn.'), heading(1, 'Morning'), para('Gulls, ', { text: 'loud', bold: true }, ' gulls.'), para('Ещё одна строка.'))],
      ['Market', sceneJson(para('Fish & bread, "cheap".'))],
    ]],
    ['Departure', [['Night', sceneJson(para('They left.'), heading(2, 'After'), para('夜深了。'))]]],
  ];
  for (const [title, scenes] of chapters) {
    const chapter = await dbCreateChapter('book', title);
    for (const [order, [sceneTitle, content]] of scenes.entries()) {
      const scene = await dbCreateScene(chapter.id, sceneTitle, { order });
      await dbSaveScene({ id: scene.id, title: sceneTitle, wordCount: 0, updatedAt: '2026-01-01T00:00:00Z', content });
    }
  }
  return 'book';
}

/** Chapters, scene titles, paragraphs and word counts: what a round trip must keep. */
const shape = (payload: ExportPayload) =>
  payload.chapters.map((c) => ({
    title: c.title,
    scenes: c.scenes.map((s) => ({ title: s.title, paragraphs: s.paragraphs, words: countWords(s.paragraphs.join(' ')) })),
  }));

// The scene save can be made to fail once, as a full disk would.
vi.mock('../../../data/functions', async (importOriginal) => {
  const real = await importOriginal<typeof import('../../../data/functions')>();
  return { ...real, dbSaveScene: vi.fn(real.dbSaveScene) };
});

let engine: ReturnType<typeof startFreshWindow>;
beforeEach(() => {
  engine = startFreshWindow();
});

/** What this window wrote, then a new window over the same store. */
function reopenWindow(): void {
  engine.flushNow();
  engine = startFreshWindow();
}

describe('export, then import', () => {
  it.each([
    ['Markdown text', async (p: ExportPayload) => parseMarkdown(payloadToMarkdownText(p))],
    ['DOCX', async (p: ExportPayload) => parseDocx(await (await buildDocx(p)).arrayBuffer(), 'x.docx')],
  ])('%s gives the same chapters, scenes and words', { timeout: 60_000 }, async (_, reimport) => {
    const original = await buildExportPayload(await writeBook(), 'Salt & Iron');
    const preview = await reimport(original);
    expect(preview.title).toBe('Salt & Iron');
    const imported = await applyManuscriptImport(preview, new Date('2026-02-02T10:00:00Z'));
    expect(imported).toMatchObject({ chapters: 2, scenes: 3 });
    expect(imported.project).toMatchObject({ id: `import-${new Date('2026-02-02T10:00:00Z').getTime().toString(36)}`, title: 'Salt & Iron', genre: 'Fiction', emoji: '📖' });
    const again = await buildExportPayload(imported.project.id, 'Salt & Iron');
    expect(shape(again)).toEqual(shape(original));
    // Word counts are stored with the scenes, as the editor would count them.
    const chapterIds = new Set((await dbGetAllChapters()).filter((c) => c.projectId === imported.project.id).map((c) => c.id));
    const scenes = (await dbGetAllScenes()).filter((s) => chapterIds.has(s.chapterId));
    expect(scenes).toHaveLength(3);
    for (const scene of scenes) {
      const record = await dbGetScene(scene.id);
      expect(record!.wordCount).toBe(countWords(sceneWordsText(record!.content)));
    }
  });

  it('keeps a Markdown heading inside a scene as a heading, not a paragraph of hashes', async () => {
    const original = await buildExportPayload(await writeBook(), 'Salt & Iron');
    const imported = await applyManuscriptImport(parseMarkdown(payloadToMarkdownText(original)));
    const again = await buildExportPayload(imported.project.id, 'x');
    expect(again.chapters[0].scenes[0].richBlocks.map((b) => [b.type, b.level ?? 0])).toEqual([
      ['paragraph', 0],
      ['heading', 1],
      ['paragraph', 0],
      ['paragraph', 0],
    ]);
  });
});

function sceneWordsText(content: string): string {
  const doc = JSON.parse(content) as { content: { content?: { text?: string }[] }[] };
  return doc.content.map((b) => (b.content ?? []).map((c) => c.text ?? '').join('')).join(' ');
}

describe('a manuscript import that fails half-way', () => {
  it('leaves no project, chapter or scene behind', async () => {
    const before = { projects: (await dbGetProjects()).length, chapters: (await dbGetAllChapters()).length, scenes: (await dbGetAllScenes()).length };
    const preview = parseMarkdown('# Doomed\n## One\n### A\nText.\n### B\nMore.\n## Two\n### C\nEnd.');
    const save = vi.mocked(dbSaveScene);
    const real = save.getMockImplementation()!;
    save.mockImplementationOnce(real).mockRejectedValueOnce(new Error('disk full'));
    await expect(applyManuscriptImport(preview)).rejects.toThrow('disk full');
    expect({ projects: (await dbGetProjects()).length, chapters: (await dbGetAllChapters()).length, scenes: (await dbGetAllScenes()).length }).toEqual(before);
    expect((await dbGetProjects()).some((p) => p.title === 'Doomed')).toBe(false);
  });
});

describe('the JSON data export and its restore', () => {
  it('carries all data and restores the same texts over changed data, after a safety copy', async () => {
    const bookId = await writeBook();
    await dbSaveWritingSession({ id: 'ws1', projectId: bookId, date: '2026-01-02', words: 300, duration: 20 });
    const [firstScene] = (await dbGetAllScenes()).filter((s) => s.title === 'Harbour');
    const exported = buildDataExport(new Date('2026-03-01T00:00:00Z'));
    expect(exported).toMatchObject({ version: 1, schemaVersion: 6 });
    expect(exported.appVersion).toMatch(/^\d+\.\d+\.\d+$/);
    expect(exported.writingSessions).toContainEqual(expect.objectContaining({ id: 'ws1' }));
    expect(exported.sceneContent).toContainEqual(expect.objectContaining({ id: firstScene.id, content: expect.stringContaining('The ship came in at dawn.') }));
    for (const member of ['acts', 'comments', 'commentCategories', 'timeline', 'writingPlans', 'appointments', 'codexCustomTypes', 'fingerprintSnapshots'] as const) {
      expect(exported, member).toHaveProperty(member);
    }
    const text = dataExportText(exported);

    // The writer changes things, then restores the file.
    await dbSaveScene({ id: firstScene.id, title: 'Harbour', wordCount: 1, updatedAt: '2026-03-02T00:00:00Z', content: sceneJson(para('Overwritten.')) });
    await dbDeleteProject(bookId);
    const safety = await applyJsonRestore(parseJsonBackup(text).raw);
    expect(safety.startsWith(`${QUARANTINE_PREFIX}pre-import:`)).toBe(true);
    expect(JSON.parse(localStorage.getItem(safety)!).domains.projects.some((p: { id: string }) => p.id === bookId)).toBe(false);

    // A new window reads the restored store.
    reopenWindow();
    expect((await dbGetProjects()).some((p) => p.id === bookId)).toBe(true);
    expect((await dbGetScene(firstScene.id))?.content).toContain('The ship came in at dawn.');
    expect(await data.dbGetWritingSessions(bookId)).toContainEqual(expect.objectContaining({ id: 'ws1', words: 300 }));
  });

  it('refuses a file that would empty domains holding data until the writer confirms', async () => {
    await writeBook();
    const sessionsBefore = (await data.dbGetWritingSessions('book')).length;
    engine.flushNow();
    const error = await applyJsonRestore({ projects: [] }).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(RestoreWouldEmptyError);
    expect((error as RestoreWouldEmptyError).domains).toEqual(expect.arrayContaining(['projects', 'chapters', 'scenes', 'scene-records']));
    reopenWindow();
    expect((await dbGetProjects()).some((p) => p.id === 'book')).toBe(true);
    expect((await data.dbGetWritingSessions('book')).length).toBe(sessionsBefore);

    await applyJsonRestore({ projects: [] }, { confirmEmptying: true });
    reopenWindow();
    expect(await dbGetProjects()).toEqual([]);
  });

  it.each([
    ['a project id that is a path', { projects: [{ id: '../../x', title: 'x' }] }, 'projects[0]: id is not a plain id'],
    ['a scene that points at a path', { projects: [], scenes: [{ id: 's', chapterId: 'a/b' }] }, 'scenes[0]: chapterId is not a plain id'],
    ['a record that is not an object', { projects: ['p'] }, 'projects[0] is not a record'],
    ['a domain that is not a list', { projects: [], chapters: {} }, 'chapters is not a list'],
    ['canvas nodes with a bad id', { projects: [], canvas: [{ projectId: 'p', nodes: [{ id: 'a b' }], edges: [] }] }, 'canvas[0].nodes[0]: id is not a plain id'],
  ])('refuses %s and changes nothing', async (_, raw, message) => {
    await writeBook();
    await expect(applyJsonRestore(raw, { confirmEmptying: true })).rejects.toThrow(message);
    reopenWindow();
    expect((await dbGetProjects()).some((p) => p.id === 'book')).toBe(true);
    expect(Object.keys(localStorage).some((k) => k.includes('pre-import'))).toBe(false);
  });

  it('keeps comments when restoring a file from before they were exported', async () => {
    const bookId = await writeBook();
    const [scene] = await dbGetAllScenes();
    dbCreateComment({ projectId: bookId, sceneId: scene.id, body: 'Check this', type: 'note', anchor: { markId: 'm', quote: 'q', prefix: '', suffix: '' } } as never);
    const older = { ...buildDataExport() } as Record<string, unknown>;
    delete older.comments;
    await applyJsonRestore(older);
    reopenWindow();
    expect(data.dbGetComments(bookId).map((c) => c.body)).toContain('Check this');
  });
});
