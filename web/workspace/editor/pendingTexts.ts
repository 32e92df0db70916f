import { lastKeySegment } from '../../i18n/translate';

// English texts of the editor's newest keys, shown until the dictionaries carry them.
const FALLBACK: Record<string, string> = {
  'editor.openAiAssistant': 'Open AI assistant',
};

export function editorText(t: (key: string) => string, key: string): string {
  const text = t(key);
  return text === lastKeySegment(key) && FALLBACK[key] ? FALLBACK[key] : text;
}
