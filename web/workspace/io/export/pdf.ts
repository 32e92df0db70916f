// The A4 PDF export, drawn with jsPDF in millimetres. Text is set in DejaVu
// Sans (Latin, Cyrillic, Greek, Arabic) with Droid Sans Fallback for Chinese
// and Japanese runs, both embedded, so every script the program is written in
// survives in the file.
import { jsPDF } from 'jspdf';
import type { ExportPayload, RichBlock } from './payload';
import { stripControlCharacters } from './xmlText';
import { createPacer } from './yieldToWindow';

export const PDF_TYPE = 'application/pdf';

export type FaceStyle = 'normal' | 'bold' | 'italic' | 'bolditalic';

/** Base64 TrueType files: the four faces of the main family and the CJK fallback (only when needed). */
export interface PdfFonts {
  main: Record<FaceStyle, string>;
  cjk?: string;
}

const MAIN = 'QsSans';
const CJK = 'QsCjk';

export const PDF_LAYOUT = {
  pageWidth: 210,
  pageHeight: 297,
  margin: 25,
  textWidth: 160,
  top: 30,
  bottomLimit: 272,
  pageNumberSize: 9,
  pageNumberX: 105,
  pageNumberY: 282,
  bodySize: 11,
  sceneTitleSize: 12,
  chapterTitleSize: 16,
  bookTitleSize: 24,
  authorSize: 14,
  afterParagraph: 2,
  afterHeading: 4,
  betweenScenes: 8,
  afterChapterTitle: 12,
  indent: 8,
  sceneTitleRoom: 15,
  blockRoom: 12,
} as const;

const L = PDF_LAYOUT;

export const lineHeight = (size: number) => (size * 1.5 * 25.4) / 72;

const CJK_CHAR = /[\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}\p{Script=Hangul}\u3000-\u303F\uFF00-\uFFEF]/u;
const ARABIC = /\p{Script=Arabic}/gu;

export function needsCjkFont(payload: ExportPayload): boolean {
  if (CJK_CHAR.test(payload.title)) return true;
  return payload.chapters.some(
    (c) => CJK_CHAR.test(c.title) || c.scenes.some((s) => CJK_CHAR.test(s.title) || s.paragraphs.some((p) => CJK_CHAR.test(p))),
  );
}

interface Segment {
  text: string;
  cjk: boolean;
}

type Align = 'left' | 'center' | 'right';

class PdfWriter {
  readonly doc: jsPDF;
  private y: number = L.top;
  private page = 1;
  private numbered = false;
  private style: FaceStyle = 'normal';
  private size: number = L.bodySize;
  private widths = new Map<string, number>();

  constructor(private fonts: PdfFonts) {
    // Only the embedded faces go into the file, not the standard Helvetica it starts with.
    this.doc = new jsPDF({ unit: 'mm', format: 'a4', orientation: 'portrait', putOnlyUsedFonts: true });
    for (const style of ['normal', 'bold', 'italic', 'bolditalic'] as FaceStyle[]) {
      const file = `${MAIN}-${style}.ttf`;
      this.doc.addFileToVFS(file, fonts.main[style]);
      this.doc.addFont(file, MAIN, style);
    }
    if (fonts.cjk) {
      this.doc.addFileToVFS(`${CJK}.ttf`, fonts.cjk);
      this.doc.addFont(`${CJK}.ttf`, CJK, 'normal');
    }
  }

  setFace(style: FaceStyle, size: number): void {
    this.style = style;
    this.size = size;
  }

  private useFont(cjk: boolean): void {
    if (cjk && this.fonts.cjk) this.doc.setFont(CJK, 'normal');
    else this.doc.setFont(MAIN, this.style);
    this.doc.setFontSize(this.size);
  }

  private segments(text: string): Segment[] {
    const out: Segment[] = [];
    for (const ch of text) {
      const cjk = CJK_CHAR.test(ch);
      const last = out[out.length - 1];
      if (last && last.cjk === cjk) last.text += ch;
      else out.push({ text: ch, cjk });
    }
    return out;
  }

  private width(text: string): number {
    let total = 0;
    for (const seg of this.segments(text)) {
      const key = `${seg.cjk ? CJK : this.style}|${this.size}|${seg.text}`;
      let w = this.widths.get(key);
      if (w === undefined) {
        this.useFont(seg.cjk);
        w = this.doc.getTextWidth(seg.text);
        if (this.widths.size > 50_000) this.widths.clear();
        this.widths.set(key, w);
      }
      total += w;
    }
    return total;
  }

  /** Words (with their following blank) and single CJK characters: the places a line may break. */
  private tokens(text: string): string[] {
    return text.match(/[\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}\u3000-\u303F\uFF00-\uFFEF]|[^\s\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}\u3000-\u303F\uFF00-\uFFEF]+\s*|\s+/gu) ?? [];
  }

  wrap(text: string, maxWidth: number): string[] {
    const lines: string[] = [];
    for (const paragraphLine of text.split('\n')) {
      let line = '';
      let lineWidth = 0;
      for (const token of this.tokens(paragraphLine)) {
        const w = this.width(token);
        if (lineWidth + this.width(token.trimEnd()) <= maxWidth || line === '') {
          if (line === '' && w > maxWidth) {
            // One word wider than the line: broken where it must be.
            for (const ch of token) {
              const cw = this.width(ch);
              if (lineWidth + cw > maxWidth && line) {
                lines.push(line);
                line = '';
                lineWidth = 0;
              }
              line += ch;
              lineWidth += cw;
            }
            continue;
          }
          line += token;
          lineWidth += w;
        } else {
          lines.push(line.trimEnd());
          line = token.trimStart();
          lineWidth = this.width(line);
        }
      }
      lines.push(line.trimEnd());
    }
    return lines;
  }

  private drawPageNumber(): void {
    if (this.numbered) return;
    this.doc.setFont(MAIN, 'normal');
    this.doc.setFontSize(L.pageNumberSize);
    this.doc.text(String(this.page), L.pageNumberX, L.pageNumberY, { align: 'center' });
    this.numbered = true;
  }

  /** The page left behind keeps its number. */
  newPage(): void {
    this.drawPageNumber();
    this.doc.addPage('a4', 'portrait');
    this.page += 1;
    this.numbered = false;
    this.y = L.top;
  }

  finishPage(): void {
    this.drawPageNumber();
  }

  ensureRoom(mm: number): void {
    if (this.y + mm > L.bottomLimit) this.newPage();
  }

  moveTo(y: number): void {
    this.y = y;
  }

  advance(mm: number): void {
    this.y += mm;
  }

  drawText(text: string, options: { indent?: number; align?: Align } = {}): void {
    const indent = options.indent ?? 0;
    const align = options.align ?? 'left';
    const step = lineHeight(this.size);
    for (const line of this.wrap(stripControlCharacters(text), L.textWidth - indent)) {
      if (this.y + step > L.bottomLimit) this.newPage();
      const width = this.width(line);
      let x = L.margin + indent;
      if (align === 'center') x = L.pageWidth / 2 - width / 2;
      else if (align === 'right') x = L.pageWidth - L.margin - width;
      for (const seg of this.segments(line)) {
        this.useFont(seg.cjk);
        this.doc.text(seg.text, x, this.y, { baseline: 'top' });
        x += this.width(seg.text);
      }
      this.y += step;
    }
  }
}

function isMostlyArabic(text: string): boolean {
  const letters = text.match(/\p{L}/gu)?.length ?? 0;
  return letters > 0 && (text.match(ARABIC)?.length ?? 0) * 2 > letters;
}

const alignFor = (text: string): Align => (isMostlyArabic(text) ? 'right' : 'left');

function styleOf(bold: boolean, italic: boolean): FaceStyle {
  if (bold && italic) return 'bolditalic';
  if (bold) return 'bold';
  return italic ? 'italic' : 'normal';
}

function drawRichBlock(w: PdfWriter, block: RichBlock, firstParagraph: boolean): boolean {
  const text = block.runs.map((r) => r.text).join('');
  w.ensureRoom(L.blockRoom);
  if (!text.trim()) return firstParagraph;
  if (block.type === 'heading') {
    const size = (block.level ?? 1) <= 1 ? 14 : 12;
    w.setFace(block.runs.every((r) => r.italic) ? 'bolditalic' : 'bold', size);
    w.drawText(text, { align: alignFor(text) });
    w.advance(L.afterHeading);
    return firstParagraph;
  }
  w.setFace(styleOf(block.runs.every((r) => r.bold), block.runs.every((r) => r.italic)), L.bodySize);
  w.drawText(text, { indent: firstParagraph ? 0 : L.indent, align: alignFor(text) });
  w.advance(L.afterParagraph);
  return false;
}

export interface PdfOptions {
  onProgress?: (fraction: number) => void;
}

export async function buildPdfBytes(
  payload: ExportPayload,
  author: string,
  fonts: PdfFonts,
  options: PdfOptions = {},
): Promise<ArrayBuffer> {
  const w = new PdfWriter(fonts);
  w.moveTo(L.pageHeight * 0.35);
  w.setFace('bold', L.bookTitleSize);
  w.drawText(payload.title, { align: 'center' });
  if (author) {
    w.advance(10);
    w.setFace('italic', L.authorSize);
    w.drawText(author, { align: 'center' });
  }
  w.finishPage();
  const pace = createPacer();
  for (const [ci, chapter] of payload.chapters.entries()) {
    await pace();
    w.newPage();
    w.setFace('bold', L.chapterTitleSize);
    w.drawText(chapter.title, { align: alignFor(chapter.title) });
    w.advance(L.afterChapterTitle);
    for (const [si, scene] of chapter.scenes.entries()) {
      if (scene.title) {
        w.ensureRoom(L.sceneTitleRoom);
        w.setFace('italic', L.sceneTitleSize);
        w.drawText(scene.title, { align: alignFor(scene.title) });
        w.advance(L.afterHeading);
      }
      if (scene.richBlocks.length > 0) {
        let first = true;
        for (const block of scene.richBlocks) {
          first = drawRichBlock(w, block, first);
          await pace();
        }
      } else {
        for (const [pi, p] of scene.paragraphs.entries()) {
          w.setFace('normal', L.bodySize);
          w.drawText(p, { indent: pi === 0 ? 0 : L.indent, align: alignFor(p) });
          w.advance(L.afterParagraph);
          await pace();
        }
      }
      if (si < chapter.scenes.length - 1) w.advance(L.betweenScenes);
    }
    w.finishPage();
    options.onProgress?.((ci + 1) / payload.chapters.length);
  }
  return w.doc.output('arraybuffer');
}
