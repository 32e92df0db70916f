// A JSON data file as an import preview: its projects, chapters and scene titles.
import { ImportError, type ImportPreview } from './importError';

type Entry = Record<string, unknown>;

const isEntry = (value: unknown): value is Entry => typeof value === 'object' && value !== null && !Array.isArray(value);
const listOf = (data: Entry, key: string): Entry[] => (Array.isArray(data[key]) ? (data[key] as unknown[]).filter(isEntry) : []);
const textOr = (value: unknown, fallback: string) => (typeof value === 'string' && value ? value : fallback);

export function parseJsonBackup(text: string): ImportPreview {
  let data: unknown;
  try {
    data = JSON.parse(text);
  } catch {
    throw new ImportError('parse-error', 'Invalid JSON');
  }
  if (!isEntry(data) || !Array.isArray(data.projects)) {
    throw new ImportError('parse-error', 'Not a Quillstead backup (missing projects array)');
  }
  const first = (data.projects as unknown[])[0];
  const scenes = listOf(data, 'scenes');
  return {
    title: textOr(isEntry(first) ? first.title : undefined, 'Imported Backup'),
    chapters: listOf(data, 'chapters').map((chapter) => ({
      title: textOr(chapter.title, 'Chapter'),
      scenes: scenes
        .filter((s) => s.chapterId === chapter.id)
        .map((s) => ({ title: textOr(s.title, 'Scene'), content: '' })),
    })),
    format: 'json-backup',
    raw: data,
  };
}
