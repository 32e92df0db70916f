// The manuscript as the exports read it: chapters in order, scenes in order,
// each scene as plain paragraphs and as blocks with their bold and italic runs.
import { dbGetChapters, dbGetScene, dbGetScenesByProject } from '../../../data/functions';
import { parseSceneContent } from '../../editor/core/parseSceneContent';
import { docPlainText } from '../../editor/core/docPlainText';
import type { SceneNode } from '../../editor/core/sceneDocument';

export interface RichRun {
  text: string;
  bold: boolean;
  italic: boolean;
}

export interface RichBlock {
  type: 'paragraph' | 'heading';
  /** Headings only; 1 when the document gives none. */
  level?: number;
  runs: RichRun[];
}

export interface ExportScene {
  title: string;
  paragraphs: string[];
  richBlocks: RichBlock[];
}

export interface ExportChapter {
  title: string;
  scenes: ExportScene[];
}

export interface ExportPayload {
  title: string;
  chapters: ExportChapter[];
}

/** Chapter index (as text) to its choice; a chapter or scene is chosen unless its value is false. */
export type ExportSelection = Record<string, { selected: boolean; scenes: Record<string, boolean> }>;

export const SCENE_READ_ERROR = '[Scene read error]';

const TEXT_BLOCKS = new Set(['paragraph', 'heading']);

/** Every paragraph and heading in document order, nested ones (lists, quotes) included. */
function textBlocks(node: SceneNode, out: SceneNode[] = []): SceneNode[] {
  if (TEXT_BLOCKS.has(node.type)) out.push(node);
  else for (const child of node.content ?? []) textBlocks(child, out);
  return out;
}

function runsOf(block: SceneNode): RichRun[] {
  const runs: RichRun[] = [];
  for (const child of block.content ?? []) {
    const text = child.type === 'text' ? (child.text ?? '') : child.type === 'hardBreak' ? '\n' : '';
    if (!text) continue;
    const marks = new Set((child.marks ?? []).map((m) => m.type));
    runs.push({ text, bold: marks.has('bold'), italic: marks.has('italic') });
  }
  return runs;
}

/** The scene's paragraphs and blocks; content that is not JSON reads as "[Scene read error]". */
export function sceneForExport(title: string, content: string | null | undefined): ExportScene {
  if (content) {
    try {
      JSON.parse(content);
    } catch {
      return { title, paragraphs: [SCENE_READ_ERROR], richBlocks: [] };
    }
  }
  const blocks = textBlocks(parseSceneContent(content));
  const paragraphs = blocks.map((b) => docPlainText(b).trim()).filter((p) => p !== '');
  const richBlocks: RichBlock[] = [];
  for (const b of blocks) {
    const runs = runsOf(b);
    if (runs.length === 0) continue;
    richBlocks.push(
      b.type === 'heading'
        ? { type: 'heading', level: Number(b.attrs?.level) || 1, runs }
        : { type: 'paragraph', runs },
    );
  }
  return { title, paragraphs, richBlocks };
}

const byOrder = <T extends { order?: number }>(a: T, b: T) => (a.order ?? 0) - (b.order ?? 0);

export async function buildExportPayload(projectId: string, title: string): Promise<ExportPayload> {
  performance.mark?.('buildExportPayload:start');
  const [chapters, scenes] = await Promise.all([dbGetChapters(projectId), dbGetScenesByProject(projectId)]);
  const payload: ExportPayload = { title, chapters: [] };
  for (const chapter of [...chapters].sort(byOrder)) {
    const own = scenes.filter((s) => s.chapterId === chapter.id).sort(byOrder);
    const exported: ExportScene[] = [];
    for (const scene of own) {
      const record = await dbGetScene(scene.id);
      exported.push(sceneForExport(scene.title, record?.content));
    }
    payload.chapters.push({ title: chapter.title, scenes: exported });
  }
  performance.mark?.('buildExportPayload:end');
  try {
    performance.measure?.('buildExportPayload', 'buildExportPayload:start', 'buildExportPayload:end');
  } catch {
    // A measure is a diagnostic; a missing mark must not fail the export.
  }
  return payload;
}

/** Every chapter and scene chosen. */
export function selectAll(payload: ExportPayload): ExportSelection {
  const selection: ExportSelection = {};
  payload.chapters.forEach((chapter, ci) => {
    selection[String(ci)] = { selected: true, scenes: Object.fromEntries(chapter.scenes.map((_, si) => [String(si), true])) };
  });
  return selection;
}

/** Only the chosen chapters and scenes; a chapter left without scenes is dropped. */
export function filterExportPayload(payload: ExportPayload, selection: ExportSelection): ExportPayload {
  const chapters: ExportChapter[] = [];
  payload.chapters.forEach((chapter, ci) => {
    const choice = selection[String(ci)];
    if (choice?.selected === false) return;
    const scenes = chapter.scenes.filter((_, si) => choice?.scenes?.[String(si)] !== false);
    if (scenes.length > 0) chapters.push({ ...chapter, scenes });
  });
  return { ...payload, chapters };
}
