// What an import reports when a file cannot be read as a manuscript.
export type ImportErrorKind = 'empty-file' | 'parse-error' | 'unsupported-format';

export class ImportError extends Error {
  constructor(
    readonly kind: ImportErrorKind,
    message: string,
  ) {
    super(message);
    this.name = 'ImportError';
  }
}

export type ImportFormat = 'markdown' | 'plaintext' | 'docx' | 'json-backup';

export interface ImportScene {
  title: string;
  content: string;
}

export interface ImportChapter {
  title: string;
  scenes: ImportScene[];
}

export interface ImportPreview {
  title: string;
  chapters: ImportChapter[];
  format: ImportFormat;
  /** The parsed file, for a JSON data file only. */
  raw?: unknown;
}

export const sceneCount = (preview: ImportPreview) => preview.chapters.reduce((n, c) => n + c.scenes.length, 0);

/** Line feeds only: files from other systems end lines with CR LF or a lone CR. */
export const normalizeLineEnds = (text: string) => text.replace(/\r\n?/g, '\n');
