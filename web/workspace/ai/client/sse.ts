// Reading server-sent events: network chunks into lines, lines into text.
import type { StreamDialect } from './providers';

/** Splits decoded text at "\n", holding back a line a chunk cut in two until the rest arrives. */
export function createLineSplitter(): { push(text: string): string[]; end(): string[] } {
  let pending = '';
  return {
    push(text) {
      pending += text;
      const lines = pending.split('\n');
      pending = lines.pop() ?? '';
      return lines;
    },
    end() {
      const last = pending;
      pending = '';
      return last ? [last] : [];
    },
  };
}

/** The text one event line carries, or '' (other fields, "[DONE]", unreadable JSON). */
export function textOfStreamLine(line: string, dialect: StreamDialect): string {
  const trimmed = line.trim();
  if (!trimmed.startsWith('data: ')) return '';
  const data = trimmed.slice(6).trim();
  if (data === '' || data === '[DONE]') return '';
  let event: unknown;
  try {
    event = JSON.parse(data);
  } catch {
    return '';
  }
  const text =
    dialect === 'anthropic'
      ? (event as { delta?: { text?: unknown } })?.delta?.text
      : (event as { choices?: { delta?: { content?: unknown } }[] })?.choices?.[0]?.delta?.content;
  return typeof text === 'string' ? text : '';
}
