// Accepting or dismissing what a chat answer suggested. Nothing is written
// before the writer accepts; a failed write is told and leaves the preview.
import type { Editor } from '@tiptap/core';
import { dbCreateCanvas, dbGetCanvases } from '../../../data/functions';
import { rememberLastCanvas, useAppStore } from '../../../shell/store';
import { applyAiAction } from '../actions';
import { insertAtCursor } from '../editing/editorText';
import { panelState, setPanel, type ChatPreview } from '../panel/panelStore';
import type { Translate } from '../stream/notices';

export const CANVAS_FOR_NEW_NODES = 'Main';
const LAST_CANVAS_KEY = (projectId: string) => `quillstead:canvas:last:${projectId}`;

function activeProjectId(): string | null {
  return useAppStore.getState().projects.activeProjectId;
}

/** The @-mentioned canvas, else the one last opened, else the first; one is made when there is none. */
export async function canvasForSuggestion(projectId: string): Promise<string> {
  const canvases = await dbGetCanvases(projectId);
  const exists = (id: string | null) => id !== null && canvases.some((c) => c.id === id);
  const mentioned = panelState().mentionedCanvasId;
  if (exists(mentioned)) return mentioned as string;
  let last: string | null = null;
  try {
    last = localStorage.getItem(LAST_CANVAS_KEY(projectId));
  } catch {
    last = null;
  }
  if (exists(last)) return last as string;
  if (canvases[0]) return canvases[0].id;
  return (await dbCreateCanvas(projectId, CANVAS_FOR_NEW_NODES)).id;
}

function commit(): void {
  setPanel((s) => ({ preview: s.preview ? ({ ...s.preview, committed: true } as ChatPreview) : null }));
}

export function dismissPreview(): void {
  setPanel({ preview: null });
}

function failed(error: unknown, t: Translate): void {
  useAppStore.getState().ui.pushToast({ tone: 'error', title: t('editor.aiError'), description: error instanceof Error ? error.message : String(error) });
}

/** Where accepted canvas nodes went, for "Open Canvas". */
let acceptedCanvasId: string | null = null;

export async function acceptPreview(editor: Editor | null, t: Translate): Promise<void> {
  const preview = panelState().preview;
  const projectId = activeProjectId();
  if (!preview || preview.committed) return;
  try {
    switch (preview.kind) {
      case 'canvas': {
        if (!projectId) return;
        const canvasId = await canvasForSuggestion(projectId);
        await applyAiAction(preview.action, { projectId, canvasId });
        acceptedCanvasId = canvasId;
        break;
      }
      case 'memory':
        if (!projectId) return;
        await applyAiAction({ type: 'memory.update', sections: preview.sections, reason: preview.reason }, { projectId });
        break;
      case 'text':
        if (!editor || !insertAtCursor(editor, preview.action.content ?? '')) return;
        break;
      case 'codex':
      case 'planning':
        if (!projectId) return;
        await applyAiAction(preview.action, { projectId });
        break;
      case 'review':
        insertAllReviewNotes(editor);
        return;
    }
    commit();
  } catch (error) {
    failed(error, t);
  }
}

export function openAcceptedCanvas(): void {
  const projectId = activeProjectId();
  if (projectId && acceptedCanvasId) rememberLastCanvas(projectId, acceptedCanvasId);
  useAppStore.getState().ui.setPage('canvas');
}

export function openEditorPage(editor: Editor | null): void {
  useAppStore.getState().ui.setPage('editor');
  editor?.commands.focus();
}

export function openPage(page: 'codex' | 'planning' | 'canvas'): void {
  useAppStore.getState().ui.setPage(page);
}

function reviewPreview() {
  const preview = panelState().preview;
  return preview?.kind === 'review' ? preview : null;
}

/** The findings not yet accepted, numbered by their place in the list. */
export function insertAllReviewNotes(editor: Editor | null): void {
  const preview = reviewPreview();
  if (!preview || !editor) return;
  const lines = preview.findings.flatMap((f, i) => (preview.accepted.includes(i) ? [] : [`${i + 1}. [${f.target ?? 'text'}] ${f.summary}`]));
  if (lines.length && !insertAtCursor(editor, `\n\n[AI review]\n${lines.join('\n')}`)) return;
  setPanel({ preview: { ...preview, accepted: preview.findings.map((_, i) => i), committed: true } });
}

export function acceptReviewFinding(editor: Editor | null, index: number): void {
  const preview = reviewPreview();
  const finding = preview?.findings[index];
  if (!preview || !finding || preview.accepted.includes(index)) return;
  const target = finding.target ?? 'text';
  if (target === 'text') {
    if (!editor || !insertAtCursor(editor, `\n\n[AI review] ${finding.summary}`)) return;
  } else {
    openPage(target);
  }
  const accepted = [...preview.accepted, index];
  setPanel({ preview: { ...preview, accepted, committed: accepted.length === preview.findings.length } });
}
