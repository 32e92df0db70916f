// A chat session as a text or Markdown file, through the save dialog where
// there is one, else as a download.
import { callService, isDesktop } from '../../../platform/native';
import { fs } from '../../../platform/services';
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

function download(name: string, text: string, format: ExportFormat): void {
  const blob = new Blob([text], { type: format === 'md' ? 'text/markdown' : 'text/plain' });
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

export async function exportSession(session: ChatSession, format: ExportFormat): Promise<void> {
  const text = format === 'md' ? sessionAsMarkdown(session) : sessionAsText(session);
  if (isDesktop()) {
    try {
      const path = await callService<string | null>('dialog', 'save', {
        defaultPath: suggestedFileName(session.title, format),
        filters: [{ name: 'Text', extensions: [format] }],
      });
      if (!path) return;
      await fs.writeTextFile(path, text);
      return;
    } catch {
      // No dialog or no file service here: the browser's download instead.
    }
  }
  download(`${session.title}.${format}`, text, format);
}
