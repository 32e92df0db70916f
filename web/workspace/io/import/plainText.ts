// A plain-text manuscript: the first block is the title, the rest is grouped
// twenty blocks to a chapter.
import { normalizeLineEnds, type ImportChapter, type ImportPreview } from './importError';

const BLOCKS_PER_CHAPTER = 20;

export function parsePlainText(text: string): ImportPreview {
  const blocks = normalizeLineEnds(text).trim().split(/\n{2,}/);
  const title = blocks[0].slice(0, 80).trim() || 'Untitled Import';
  const rest = blocks.slice(1);
  const chapters: ImportChapter[] = [];
  for (let i = 0; i < rest.length; i += BLOCKS_PER_CHAPTER) {
    const content = rest.slice(i, i + BLOCKS_PER_CHAPTER).join('\n\n');
    chapters.push({ title: `Chapter ${chapters.length + 1}`, scenes: [{ title: 'Scene 1', content }] });
  }
  if (chapters.length === 0) chapters.push({ title: 'Chapter 1', scenes: [{ title: 'Scene 1', content: '' }] });
  return { title, chapters, format: 'plaintext' };
}
