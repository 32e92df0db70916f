// One manuscript format from payload to file: the builder, the name, the type.
import { exportFileName } from './naming';
import type { ExportPayload } from './export/payload';

export type ManuscriptFormat = 'txt' | 'docx' | 'epub' | 'pdf';

export const MANUSCRIPT_FORMATS: ManuscriptFormat[] = ['txt', 'docx', 'epub', 'pdf'];

export interface ManuscriptFile {
  blob: Blob;
  fileName: string;
}

type Builder = (payload: ExportPayload, author: string, onProgress: (fraction: number) => void) => Promise<Blob>;

// Each builder's library is fetched only when its format is first used.
const BUILDERS: Record<ManuscriptFormat, Builder> = {
  txt: async (payload) => {
    const { payloadToMarkdownText } = await import('./export/markdownText');
    return new Blob([payloadToMarkdownText(payload)], { type: 'text/plain;charset=utf-8' });
  },
  docx: async (payload) => (await import('./export/docx')).buildDocx(payload),
  epub: async (payload, author, onProgress) => (await import('./export/epub')).buildEpub(payload, author, { onProgress }),
  pdf: async (payload, author, onProgress) => {
    const [{ buildPdfBytes, needsCjkFont, PDF_TYPE }, { loadPdfFonts }] = await Promise.all([
      import('./export/pdf'),
      import('./export/pdfFonts'),
    ]);
    const fonts = await loadPdfFonts(needsCjkFont(payload));
    return new Blob([await buildPdfBytes(payload, author, fonts, { onProgress })], { type: PDF_TYPE });
  },
};

export async function buildManuscriptFile(
  format: ManuscriptFormat,
  payload: ExportPayload,
  author: string,
  onProgress: (fraction: number) => void = () => {},
): Promise<ManuscriptFile> {
  const blob = await BUILDERS[format](payload, author, onProgress);
  return { blob, fileName: exportFileName(payload.title, format) };
}
