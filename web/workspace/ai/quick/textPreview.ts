// The text preview above the editor: AI text for the scene waits here until
// the writer inserts it. Its place in the scene follows the writer's edits
// while it waits, so it lands where it was asked for.
import type { Editor } from '@tiptap/core';
import type { Transaction } from '@tiptap/pm/state';
import { useAppStore } from '../../../shell/store';
import { insertTextAt } from '../editing/editorText';
import { panelState, setPanel, type TextPreview, type TextRange } from '../panel/panelStore';
import type { Translate } from '../stream/notices';

let following: { editor: Editor; stop: () => void } | null = null;

function stopFollowing(): void {
  following?.stop();
  following = null;
}

/** Maps the waiting range through every change of the document. */
function follow(editor: Editor): void {
  stopFollowing();
  const onTransaction = ({ transaction }: { transaction: Transaction }) => {
    if (!transaction.docChanged) return;
    const range = panelState().textPreview?.range;
    if (!range) return;
    const mapped: TextRange = { from: transaction.mapping.map(range.from, -1), to: transaction.mapping.map(range.to, 1) };
    if (mapped.from !== range.from || mapped.to !== range.to) setPanel((s) => ({ textPreview: s.textPreview ? { ...s.textPreview, range: mapped } : null }));
  };
  editor.on('transaction', onTransaction);
  following = { editor, stop: () => editor.off('transaction', onTransaction) };
}

let runs = 0;

/** Answers the run's number, which its later pieces carry. */
export function startTextPreview(editor: Editor, title: string, mode: TextPreview['mode'], range: TextRange | null): number {
  const run = ++runs;
  setPanel({ textPreview: { run, text: '', title, streaming: true, range, mode, failed: false } });
  follow(editor);
  return run;
}

const ofRun = (run: number, change: (preview: TextPreview) => TextPreview) =>
  setPanel((s) => (s.textPreview?.run === run ? { textPreview: change(s.textPreview) } : {}));

/** The text so far of the run, while it streams. */
export function showInTextPreview(run: number, text: string): void {
  ofRun(run, (p) => ({ ...p, text }));
}

export function finishTextPreview(run: number, outcome: { text: string; failed: boolean }): void {
  ofRun(run, (p) => ({ ...p, text: outcome.text, streaming: false, failed: outcome.failed }));
}

export function dismissTextPreview(run?: number): void {
  if (run !== undefined && panelState().textPreview?.run !== run) return;
  stopFollowing();
  setPanel({ textPreview: null });
}

export function canAcceptTextPreview(preview: TextPreview | null, editor: Editor | null): boolean {
  return !!preview && !!editor && editor.isEditable && !preview.streaming && !preview.failed && preview.text.trim() !== '';
}

export function acceptTextPreview(editor: Editor | null, t: Translate): void {
  const preview = panelState().textPreview;
  if (!editor || !preview || !canAcceptTextPreview(preview, editor)) return;
  const { range, mode, text } = preview;
  const at = range && mode === 'replace' ? range : range ? range.to : editor.state.selection.to;
  if (!insertTextAt(editor, at, text)) return;
  dismissTextPreview();
  useAppStore.getState().ui.pushToast({
    tone: 'info',
    title: t('editor.contentInserted'),
    description: t('editor.undoAiInsertion'),
    action: { label: t('common.undo'), onClick: () => editor.commands.undo?.() },
  });
}
