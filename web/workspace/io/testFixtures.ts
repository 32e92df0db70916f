// A manuscript that exercises what breaks exports: markup characters, empty
// scenes, a long paragraph, every heading level, several scripts and a
// control character pasted from elsewhere.
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { PDF_FONT_FILES } from '../../build/pdfFonts';
import type { ExportPayload } from './export/payload';
import { sceneForExport } from './export/payload';
import type { FaceStyle, PdfFonts } from './export/pdf';

export const run = promisify(execFile);

type Inline = string | { text: string; bold?: boolean; italic?: boolean };

const textNode = (part: Inline) => {
  const p = typeof part === 'string' ? { text: part } : part;
  const marks = [...(p.bold ? [{ type: 'bold' }] : []), ...(p.italic ? [{ type: 'italic' }] : [])];
  return marks.length ? { type: 'text', text: p.text, marks } : { type: 'text', text: p.text };
};

export const para = (...parts: Inline[]) => ({ type: 'paragraph', content: parts.map(textNode) });
export const heading = (level: number, text: string) => ({ type: 'heading', attrs: { level }, content: [textNode(text)] });
export const sceneJson = (...blocks: object[]) => JSON.stringify({ type: 'doc', content: blocks });

export const LONG_PARAGRAPH = Array.from({ length: 400 }, (_, i) => `word${i}`).join(' ');

export const MARKUP = `Tom & Jerry <script>alert("x")</script> it's "quoted"`;

export function fixturePayload(): ExportPayload {
  return {
    title: 'The <Book> & "Friends"',
    chapters: [
      {
        title: 'Chapter & One',
        scenes: [
          sceneForExport(
            'Opening',
            sceneJson(
              para('Plain ', { text: 'bold words', bold: true }, ' and ', { text: 'italic words', italic: true }, '.'),
              heading(1, 'Inner heading one'),
              para(MARKUP),
              heading(2, 'Inner heading two'),
              heading(3, 'Inner heading three'),
              para(LONG_PARAGRAPH),
              para('Pasted\u000B control'),
            ),
          ),
          sceneForExport('Empty scene', sceneJson({ type: 'paragraph' })),
        ],
      },
      {
        title: 'Глава вторая',
        scenes: [
          sceneForExport('Сцена', sceneJson(para('Привіт, світе! Їжак і ґанок.'), para('Зима близко.'))),
          sceneForExport('场景', sceneJson(para('你好世界，这是一个测试。'))),
          sceneForExport('مشهد', sceneJson(para('مرحبا بالعالم'))),
        ],
      },
    ],
  };
}

export function readPdfFonts(withCjk = true): PdfFonts {
  const file = (name: string) => readFileSync(PDF_FONT_FILES[`fonts/pdf/${name}`]).toString('base64');
  const main: Record<FaceStyle, string> = {
    normal: file('DejaVuSans.ttf'),
    bold: file('DejaVuSans-Bold.ttf'),
    italic: file('DejaVuSans-Oblique.ttf'),
    bolditalic: file('DejaVuSans-BoldOblique.ttf'),
  };
  return { main, cjk: withCjk ? file('DroidSansFallbackFull.ttf') : undefined };
}

/** A scratch folder for files the readers open; removed by `cleanup`. */
export function scratch() {
  const dir = mkdtempSync(join(tmpdir(), 'qs-io-'));
  return {
    dir,
    async write(name: string, data: Blob | ArrayBuffer | string) {
      const bytes = data instanceof Blob ? new Uint8Array(await data.arrayBuffer()) : typeof data === 'string' ? data : new Uint8Array(data);
      const path = join(dir, name);
      writeFileSync(path, bytes);
      return path;
    },
    cleanup: () => rmSync(dir, { recursive: true, force: true }),
  };
}
