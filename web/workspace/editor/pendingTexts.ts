import { lastKeySegment } from '../../i18n/translate';

// English texts of the editor's newest keys, shown until the dictionaries carry them.
const FALLBACK: Record<string, string> = {
  'editor.tourAiPanel': 'Tap to open the AI assistant',
  'editor.tourFocusBefore': 'Press ',
  'editor.tourFocusAfter': ' or the focus icon in the toolbar to enter distraction-free mode',
  'editor.tourCodex': 'Highlight a character name in your text to link it to the Codex',
  'editor.tourDismiss': 'Dismiss tip',
  'editor.openAiAssistant': 'Open AI assistant',
};

export function editorText(t: (key: string) => string, key: string): string {
  const text = t(key);
  return text === lastKeySegment(key) && FALLBACK[key] ? FALLBACK[key] : text;
}
