// A previewed manuscript becomes a new project with its chapters, scenes and
// texts. Should any step fail, the half-made project is deleted again.
import {
  dbCreateChapter,
  dbCreateProject,
  dbCreateScene,
  dbDeleteProject,
  dbSaveScene,
  type LocalProject,
} from '../../../data/functions';
import logger from '../../../platform/logger';
import { countWords } from '../../editor/core/countWords';
import type { SceneDocument, SceneNode } from '../../editor/core/sceneDocument';
import { normalizeLineEnds, sceneCount, type ImportPreview } from './importError';

export const IMPORT_COVER = 'linear-gradient(135deg, rgba(39,48,76,0.9), rgba(125,84,133,0.68))';

// A heading written inside a scene by the Markdown export ("#### " and deeper).
const SCENE_HEADING = /^(#{4,6}) (.+)$/;

function blockNode(block: string, markdown: boolean): SceneNode {
  const heading = markdown && !block.includes('\n') ? SCENE_HEADING.exec(block) : null;
  if (heading) return { type: 'heading', attrs: { level: heading[1].length - 3 }, content: [{ type: 'text', text: heading[2] }] };
  return { type: 'paragraph', content: [{ type: 'text', text: block }] };
}

/** One paragraph per block of text (blocks part at empty lines); an empty text is one empty paragraph. */
export function importedSceneDocument(text: string, markdown = false): SceneDocument {
  const blocks = normalizeLineEnds(text)
    .split(/\n\s*\n/)
    .map((b) => b.trim())
    .filter((b) => b !== '');
  if (blocks.length === 0) return { type: 'doc', content: [{ type: 'paragraph' }] };
  // Within a Markdown scene a heading line stands on its own even without an empty line around it.
  const parts = markdown ? blocks.flatMap((b) => splitHeadingLines(b)) : blocks;
  return { type: 'doc', content: parts.map((b) => blockNode(b, markdown)) };
}

function splitHeadingLines(block: string): string[] {
  const out: string[] = [];
  let run: string[] = [];
  for (const line of block.split('\n')) {
    if (SCENE_HEADING.test(line)) {
      if (run.length) out.push(run.join('\n'));
      run = [];
      out.push(line);
    } else run.push(line);
  }
  if (run.length) out.push(run.join('\n'));
  return out;
}

/** The words the editor would count in the document: its blocks never fuse. */
function documentWords(doc: SceneDocument): number {
  return doc.content.reduce((n, node) => n + countWords((node.content ?? []).map((c) => c.text ?? '').join('')), 0);
}

export interface ImportedProject {
  project: LocalProject;
  chapters: number;
  scenes: number;
}

export async function applyManuscriptImport(preview: ImportPreview, now = new Date()): Promise<ImportedProject> {
  const project: LocalProject = {
    id: `import-${now.getTime().toString(36)}`,
    title: preview.title,
    genre: 'Fiction',
    emoji: '📖',
    cover: IMPORT_COVER,
    words: 0,
    chapters: 0,
    progress: 0,
    updatedAt: now.toISOString(),
  };
  const markdown = preview.format === 'markdown';
  await dbCreateProject(project);
  try {
    for (const chapter of preview.chapters) {
      const created = await dbCreateChapter(project.id, chapter.title);
      for (const [order, scene] of chapter.scenes.entries()) {
        const stored = await dbCreateScene(created.id, scene.title, { order });
        const doc = importedSceneDocument(scene.content, markdown);
        await dbSaveScene({
          id: stored.id,
          title: stored.title,
          wordCount: documentWords(doc),
          updatedAt: new Date().toISOString(),
          content: JSON.stringify(doc),
        });
      }
    }
  } catch (error) {
    // Nothing half-made is left behind: the project goes with what it holds.
    await dbDeleteProject(project.id).catch((cleanup: unknown) =>
      logger.error('import clean-up failed', 'import', { projectId: project.id, cleanup }),
    );
    throw error;
  }
  return { project, chapters: preview.chapters.length, scenes: sceneCount(preview) };
}
