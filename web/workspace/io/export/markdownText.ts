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

export function payloadToMarkdownText(payload: ExportPayload): string {
  const lines = [`# ${payload.title}`];
  for (const chapter of payload.chapters) {
    lines.push('', `## ${chapter.title}`);
    for (const scene of chapter.scenes) {
      lines.push('', `### ${scene.title}`);
      if (scene.richBlocks.length > 0) lines.push(...scene.richBlocks.map(blockLine));
      else lines.push(...scene.paragraphs);
    }
  }
  return lines.join('\n');
}
