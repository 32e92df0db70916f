// Merging a memory update into the memory text, and what it would change.
import { NOT_SET, splitMemorySections } from './sections';

export interface MemoryUpdate {
  sections: Record<string, string>;
  reason?: string;
}

export interface MemoryDiffEntry {
  heading: string;
  before: string;
  after: string;
}

/** Where the body of section `heading` starts, when its heading line stands at the start of a line. */
function bodyStart(text: string, heading: string): number {
  const line = `## ${heading}\n`;
  if (text.startsWith(line)) return line.length;
  const at = text.indexOf(`\n${line}`);
  return at < 0 ? -1 : at + 1 + line.length;
}

/**
 * Each section of the update replaces the body under its heading, up to the
 * next "## " line, or is appended when the heading is missing. The new text is
 * taken literally (no replacement patterns); other sections stay as they are.
 */
export function mergeWriterMemoryContent(text: string, update: MemoryUpdate): string {
  let result = text;
  for (const [heading, value] of Object.entries(update.sections)) {
    const start = bodyStart(result, heading);
    if (start < 0) {
      result = `${result.trim()}\n\n## ${heading}\n${value.trim()}\n`;
      continue;
    }
    const next = result.indexOf('\n## ', start - 1);
    const end = next < 0 ? result.length : next + 1;
    result = `${result.slice(0, start)}${value.trim()}\n\n${result.slice(end)}`;
  }
  return `${result.trim()}\n`;
}

export function memoryDiff(current: string, sections: Record<string, string>): MemoryDiffEntry[] {
  const found = new Map(splitMemorySections(current).map((s) => [s.heading, s.body]));
  return Object.entries(sections).map(([heading, value]) => ({
    heading,
    before: found.has(heading) ? (found.get(heading) as string) : NOT_SET,
    after: value.trim(),
  }));
}
