// A chat session as a text or Markdown file, through the save dialog where
// there is one, else as a download.
import { saveBytesWithDialog, type SaveOutcome } from '../../../platform/saveFile';
import type { ChatSession } from '../../../shell/store';

export type ExportFormat = 'txt' | 'md';

function localDateTime(iso: unknown): string {
  const at = new Date(String(iso));
  return Number.isNaN(at.getTime()) ? '' : at.toLocaleString();
}

export function sessionAsText(session: ChatSession): string {
  const lines = [`Chat Session: ${session.title}`, `Created: ${localDateTime(session.createdAt)}`, `Messages: ${session.messages.length}`, '─'.repeat(40), ''];
  for (const m of session.messages) lines.push(m.role === 'user' ? '[You]' : '[AI]', String(m.content), '');
  return lines.join('\n');
}

export function sessionAsMarkdown(session: ChatSession): string {
  const lines = [`# ${session.title}`, `*Created: ${localDateTime(session.createdAt)}*`, ''];
  for (const m of session.messages) lines.push(`**${m.role === 'user' ? 'You' : 'AI'}**: ${String(m.content)}`, '');
  return lines.join('\n');
}

/** Every character but letters and digits becomes "_". */
export function suggestedFileName(title: string, format: ExportFormat): string {
  return `${title.replace(/[^\p{L}\p{N}]/gu, '_')}.${format}`;
}

/** Rejects when the chosen file could not be written; a cancelled dialog writes nothing. */
export async function exportSession(session: ChatSession, format: ExportFormat): Promise<SaveOutcome> {
  const text = format === 'md' ? sessionAsMarkdown(session) : sessionAsText(session);
  return saveBytesWithDialog(text, suggestedFileName(session.title, format), {
    extensions: [format],
    mimeType: format === 'md' ? 'text/markdown;charset=utf-8' : 'text/plain;charset=utf-8',
    filterName: 'Text',
  });
}
