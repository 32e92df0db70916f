// The writer memory document: a title line and "## " sections, seven of them
// fixed. Pure text functions, no storage.

export const MEMORY_SECTION_HEADINGS = [
  'Voice & tone',
  'Canon rules',
  'Active plot threads',
  'Character focus',
  'Decisions with the author',
  'Current focus',
  'Things to avoid',
] as const;

/** What an unanswered section holds. */
export const NOT_SET = '(not set yet)';

export interface MemorySection {
  heading: string;
  body: string;
}

export function memoryTitleLine(title: string | undefined): string {
  return `# Writer Memory — ${title || 'Untitled'}`;
}

export function scaffoldWriterMemory(title = 'Untitled'): string {
  const sections = MEMORY_SECTION_HEADINGS.map((heading) => `## ${heading}\n${NOT_SET}`);
  return `${memoryTitleLine(title)}\n\n${sections.join('\n\n')}\n`;
}

/** The sections after the title, each heading and body trimmed, in document order. */
export function splitMemorySections(text: string): MemorySection[] {
  const parts = `\n${text}`.split(/\n(?=## )/).slice(1);
  return parts.map((part) => {
    const lineEnd = part.indexOf('\n');
    const headingLine = lineEnd < 0 ? part : part.slice(0, lineEnd);
    return { heading: headingLine.slice(3).trim(), body: lineEnd < 0 ? '' : part.slice(lineEnd + 1).trim() };
  });
}

export function isUnanswered(body: string): boolean {
  const trimmed = body.trim();
  return trimmed === '' || trimmed === NOT_SET;
}
