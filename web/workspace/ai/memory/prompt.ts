// The writer memory as it goes in front of a prompt: only the sections the
// writer (or an accepted update) answered, so the AI is never handed empty
// headings to fill in.
import { isUnanswered, splitMemorySections } from './sections';

export const MEMORY_BLOCK_INTRO = 'Writer memory (follow these notes for this book):';

/** The title line and the answered sections; '' when none is answered. */
export function answeredMemory(memory: string): string {
  const sections = splitMemorySections(memory).filter((s) => !isUnanswered(s.body));
  if (!sections.length) return '';
  const firstSection = `\n${memory}`.search(/\n## /);
  const head = firstSection > 0 ? `\n${memory}`.slice(1, firstSection).trim() : '';
  const body = sections.map((s) => `## ${s.heading}\n${s.body}`).join('\n\n');
  return head ? `${head}\n\n${body}` : body;
}

export function prependWriterMemoryBlock(memory: string, prompt: string): string {
  const answered = answeredMemory(memory);
  if (!answered) return prompt;
  return `${MEMORY_BLOCK_INTRO}\n${answered}\n\n${prompt}`;
}
