// The DOCX export: one section of paragraphs in the document's own styles.
import { Document, HeadingLevel, Packer, Paragraph, TextRun } from 'docx';
import type { ExportPayload, RichBlock } from './payload';
import { stripControlCharacters } from './xmlText';

export const DOCX_TYPE = 'application/vnd.openxmlformats-officedocument.wordprocessingml.document';

const text = (value: string) => stripControlCharacters(value);

function runsOf(block: RichBlock): TextRun[] {
  return block.runs.map((r) => new TextRun({ text: text(r.text), bold: r.bold, italics: r.italic }));
}

function blockParagraph(block: RichBlock): Paragraph {
  if (block.type === 'heading') {
    const heading = (block.level ?? 1) <= 1 ? HeadingLevel.HEADING_3 : HeadingLevel.HEADING_4;
    return new Paragraph({ heading, children: runsOf(block) });
  }
  return new Paragraph({ children: runsOf(block) });
}

export function docxParagraphs(payload: ExportPayload): Paragraph[] {
  const paragraphs = [new Paragraph({ text: text(payload.title), heading: HeadingLevel.TITLE })];
  for (const chapter of payload.chapters) {
    paragraphs.push(new Paragraph({ text: text(chapter.title), heading: HeadingLevel.HEADING_1 }));
    for (const scene of chapter.scenes) {
      paragraphs.push(new Paragraph({ text: text(scene.title), heading: HeadingLevel.HEADING_2 }));
      if (scene.richBlocks.length > 0) paragraphs.push(...scene.richBlocks.map(blockParagraph));
      else paragraphs.push(...scene.paragraphs.map((p) => new Paragraph({ text: text(p) })));
    }
  }
  return paragraphs;
}

export async function buildDocx(payload: ExportPayload): Promise<Blob> {
  const document = new Document({ title: text(payload.title), sections: [{ children: docxParagraphs(payload) }] });
  const bytes = await Packer.toArrayBuffer(document);
  return new Blob([bytes], { type: DOCX_TYPE });
}
