// A Markdown manuscript: "# " names the book, "## " opens a chapter, "### " a
// scene; other lines are the open scene's text.
import { normalizeLineEnds, type ImportChapter, type ImportPreview } from './importError';

const IMPLICIT_SCENE = 'Scene 1';

interface OpenScene {
  title: string;
  lines: string[];
  /** The "Scene 1" a chapter heading opens by itself: kept only when text lands in it. */
  implicit: boolean;
}

export function parseMarkdown(text: string): ImportPreview {
  const lines = normalizeLineEnds(text).split('\n');
  let title = 'Untitled Import';
  const chapters: ImportChapter[] = [];
  let chapter: ImportChapter | null = null;
  let scene: OpenScene | null = null;

  const closeScene = () => {
    if (!chapter || !scene) return;
    const content = scene.lines.join('\n').trim();
    if (!scene.implicit || content !== '') chapter.scenes.push({ title: scene.title, content });
    scene = null;
  };
  const closeChapter = () => {
    if (!chapter) return;
    closeScene();
    if (chapter.scenes.length === 0) chapter.scenes.push({ title: IMPLICIT_SCENE, content: '' });
    chapters.push(chapter);
    chapter = null;
  };

  for (const line of lines) {
    if (line.startsWith('# ')) {
      title = line.slice(2).trim();
    } else if (line.startsWith('## ')) {
      closeChapter();
      chapter = { title: line.slice(3).trim(), scenes: [] };
      scene = { title: IMPLICIT_SCENE, lines: [], implicit: true };
    } else if (line.startsWith('### ')) {
      if (!chapter) continue;
      closeScene();
      scene = { title: line.slice(4).trim(), lines: [], implicit: false };
    } else if (chapter) {
      if (!scene) scene = { title: IMPLICIT_SCENE, lines: [], implicit: false };
      scene.lines.push(line);
    }
  }
  closeChapter();

  if (chapters.length === 0) {
    const body = lines.filter((l) => !l.startsWith('#')).join('\n').trim();
    chapters.push({ title: 'Chapter 1', scenes: [{ title: IMPLICIT_SCENE, content: body }] });
  }
  return { title: title || 'Untitled Import', chapters, format: 'markdown' };
}
