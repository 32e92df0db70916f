// The plain-text export: the manuscript with Markdown headings.
import type { ExportPayload, RichBlock } from './payload';

// "#" is the book, "##" a chapter, "###" a scene: a heading inside a scene
// goes below them, or reading the file back would start a new chapter at it.
const SCENE_HEADING_OFFSET = 3;

function blockLine(block: RichBlock): string {
  const text = block.runs.map((r) => r.text).join('');
  if (block.type !== 'heading') return text;
  const depth = Math.min(6, (block.level ?? 1) + SCENE_HEADING_OFFSET);
  return `${'#'.repeat(depth)} ${text}`;
}

/**
 * Blocks are parted by an empty line, as Markdown parts paragraphs: a reader
 * (and this program's import) keeps them apart instead of running them together.
 */
export function payloadToMarkdownText(payload: ExportPayload): string {
  const lines = [`# ${payload.title}`];
  for (const chapter of payload.chapters) {
    lines.push('', `## ${chapter.title}`);
    for (const scene of chapter.scenes) {
      lines.push('', `### ${scene.title}`);
      const blocks = scene.richBlocks.length > 0 ? scene.richBlocks.map(blockLine) : scene.paragraphs;
      for (const block of blocks) lines.push('', block);
    }
  }
  return lines.join('\n');
}
