// The import preview of a file the writer chose, by its extension.
import { parseDocx } from './docx';
import { ImportError, normalizeLineEnds, type ImportPreview } from './importError';
import { parseJsonBackup } from './jsonBackup';
import { parseMarkdown } from './markdown';
import { parsePlainText } from './plainText';

export const IMPORT_ACCEPT = '.md,.markdown,.txt,.docx,.json';

/**
 * The text export is Markdown in a .txt file: one that opens with "# " and
 * has "## " chapters is read back as Markdown, so its chapters come back.
 */
const looksLikeOurTextExport = (text: string) => /^# /.test(text.trimStart()) && /^## /m.test(text);

const TEXT_PARSERS: Record<string, (text: string) => ImportPreview> = {
  md: parseMarkdown,
  markdown: parseMarkdown,
  txt: (text) => (looksLikeOurTextExport(normalizeLineEnds(text)) ? parseMarkdown(text) : parsePlainText(text)),
  json: parseJsonBackup,
};

/** Throws an ImportError when the file cannot be read. */
export async function parseImportFile(file: File): Promise<ImportPreview> {
  const dot = file.name.lastIndexOf('.');
  const extension = dot < 0 ? '' : file.name.slice(dot + 1).toLowerCase();
  if (extension === 'docx') return parseDocx(await file.arrayBuffer(), file.name);
  const text = await file.text();
  if (!text.trim()) throw new ImportError('empty-file', 'File is empty');
  const parse = TEXT_PARSERS[extension];
  if (!parse) throw new ImportError('unsupported-format', `Unsupported format: .${extension}`);
  return parse(text);
}
