// The quick actions on the scene: continue, rewrite, expand and describe
// stream into the text preview; feedback, the codex check and the
// brainstorm fill the results; nothing reaches the scene without the writer.
import type { Editor } from '@tiptap/core';
import { useAppStore } from '../../../shell/store';
import { editorScope } from '../editing/editorScope';
import { insertAtCursor, moveCursorToEnd, selectedText, selectionRange } from '../editing/editorText';
import { EMPTY_REWRITE, panelState, patchResults, setPanel } from '../panel/panelStore';
import { generateBrainstorm, generateConsistencyCheck, generateFeedback, streamDescribe, streamExpand, streamFromTemplate, streamRewrite, streamWrite, type FeedbackItem } from '../prompts';
import { notifyAiFailure, type Translate } from '../stream/notices';
import { runStream, type StreamBuilder } from '../stream/streamRunner';
import { analysisSignal } from './analysis';
import { coalesce } from '../stream/coalesce';
import { dismissTextPreview, finishTextPreview, showInTextPreview, startTextPreview } from './textPreview';

export interface ActionEnv {
  editor: Editor | null;
  t: Translate;
  locale?: string;
}

const join = (...parts: (string | null | undefined)[]) => parts.filter((p): p is string => !!p).join('\n\n');
const fragment = (text: string) => (text ? `Fragment:\n${text}` : null);
const context = (ctx: string) => `Context:\n${ctx}`;

function alertSelectFirst(t: Translate): void {
  useAppStore.getState().ui.pushToast({ tone: 'info', title: t('editor.selectText') });
}

async function streamIntoPreview(env: ActionEnv & { editor: Editor }, run: number, builder: StreamBuilder, prompt: string, system?: string): Promise<void> {
  let text = '';
  const paint = coalesce((shown: string) => showInTextPreview(run, shown));
  const result = await runStream(builder, {
    prompt,
    system,
    onChunk: (piece) => {
      text += piece;
      paint.push(text);
    },
    t: env.t,
    locale: env.locale,
  });
  paint.flush();
  // A failure was told as a notice; what arrived before it stays readable, never insertable.
  if (!result || (result.error && !result.text.trim())) return dismissTextPreview(run);
  finishTextPreview(run, { text: result.text, failed: result.error !== null });
}

export async function runContinue(env: ActionEnv): Promise<void> {
  const { editor, t } = env;
  if (!editor) return;
  const at = moveCursorToEnd(editor);
  const run = startTextPreview(editor, t('editor.textPreviewWrite'), 'insert', { from: at, to: at });
  const scope = await editorScope(editor);
  await streamIntoPreview(
    { ...env, editor },
    run,
    streamWrite,
    `Continue the scene, maintaining the project's style and the rhythm of the current chapter.\n\nContext:\n${scope.ctx('scene')}`,
  );
}

export function openRewrite(env: ActionEnv): void {
  const { editor, t } = env;
  if (!editor) return;
  const range = selectionRange(editor);
  if (!range) return alertSelectFirst(t);
  setPanel({ rewrite: { open: true, instruction: '', range, selectedText: selectedText(editor) } });
}

export function closeRewrite(): void {
  setPanel({ rewrite: EMPTY_REWRITE });
}

export async function runRewrite(env: ActionEnv): Promise<void> {
  const { editor, t } = env;
  const { instruction, range, selectedText: text } = panelState().rewrite;
  if (!editor || !instruction.trim() || !range) return;
  closeRewrite();
  const run = startTextPreview(editor, t('editor.textPreviewRewrite'), 'replace', range);
  const scope = await editorScope(editor);
  await streamIntoPreview({ ...env, editor }, run, streamRewrite, join(instruction.trim(), fragment(text), context(scope.ctx('scene'))));
}

async function runOnSelection(env: ActionEnv, kind: 'expand' | 'describe'): Promise<void> {
  const { editor, t } = env;
  if (!editor) return;
  const range = selectionRange(editor);
  if (!range) return alertSelectFirst(t);
  const text = selectedText(editor);
  const run =
    kind === 'expand'
      ? startTextPreview(editor, t('editor.textPreviewExpand'), 'replace', range)
      : startTextPreview(editor, t('editor.textPreviewDescribe'), 'insert', { from: range.to, to: range.to });
  const scope = await editorScope(editor);
  const ask =
    kind === 'expand'
      ? 'Expand the selected fragment into a full scene with dialogue and sensory details.'
      : 'Describe the object through five senses: sight, sound, smell, touch, taste.';
  await streamIntoPreview({ ...env, editor }, run, kind === 'expand' ? streamExpand : streamDescribe, join(ask, fragment(text), context(scope.ctx('scene'))));
}

export const runExpand = (env: ActionEnv) => runOnSelection(env, 'expand');
export const runDescribe = (env: ActionEnv) => runOnSelection(env, 'describe');

export interface TemplateRun {
  title: string;
  fragments: string[];
  mode: 'scaffold' | 'outline' | 'draft';
}

const TEMPLATE_MODE_LINES: Readonly<Record<TemplateRun['mode'], string>> = {
  scaffold: 'Provide a brief scaffold: key beats as bullet points, no prose.',
  outline: 'Write a structured beat outline with short paragraph summaries.',
  draft: 'Write a complete scene draft.',
};

/** A template's text waits in the preview like every other AI text. */
export async function runFromTemplate(env: ActionEnv, template: TemplateRun): Promise<void> {
  const { editor } = env;
  if (!editor) return;
  const at = moveCursorToEnd(editor);
  const run = startTextPreview(editor, template.title, 'insert', { from: at, to: at });
  const scope = await editorScope(editor);
  const prompt = join(TEMPLATE_MODE_LINES[template.mode] ?? TEMPLATE_MODE_LINES.draft, `Template: ${template.title}`, template.fragments.join('\n'), context(scope.ctx('scene-heavy')));
  await streamIntoPreview({ ...env, editor }, run, (params) => streamFromTemplate({ ...params, templateTitle: template.title }), prompt, scope.system);
}

export async function runFeedback(env: ActionEnv): Promise<void> {
  if (!env.editor) return;
  patchResults({ feedbackLoading: true });
  try {
    const scope = await editorScope(env.editor);
    const result = await generateFeedback(join(scope.system, 'Give exactly 3 key issues in the scene and specific recommendations.', scope.ctx('balanced')), analysisSignal());
    if (result.error) notifyAiFailure(result.error, env.t);
    else patchResults({ feedback: result.items });
  } finally {
    patchResults({ feedbackLoading: false });
  }
}

export async function runConsistency(env: ActionEnv): Promise<void> {
  if (!env.editor) return;
  patchResults({ consistencyLoading: true });
  try {
    const scope = await editorScope(env.editor);
    const result = await generateConsistencyCheck(
      join(scope.system, 'Check the scene for contradictions with the Codex. Return a list of found inconsistencies.', scope.ctx('codex-heavy')),
      analysisSignal(),
    );
    if (result.error) notifyAiFailure(result.error, env.t);
    else patchResults({ consistency: result.items });
  } finally {
    patchResults({ consistencyLoading: false });
  }
}

export async function runBrainstorm(env: ActionEnv): Promise<void> {
  if (!env.editor) return;
  patchResults({ ideasLoading: true });
  try {
    const scope = await editorScope(env.editor);
    const result = await generateBrainstorm(join(scope.system, 'Generate 4-6 ideas: names, twists, world details.', scope.ctx('balanced')), 6, analysisSignal());
    // A refusal keeps the ideas shown before.
    if (result.error) notifyAiFailure(result.error, env.t);
    else patchResults({ ideas: result.items });
  } finally {
    patchResults({ ideasLoading: false });
  }
}

function inserted(t: Translate): void {
  useAppStore.getState().ui.pushToast({ tone: 'info', title: t('editor.contentInserted') });
}

export function feedbackItemText(item: FeedbackItem): string {
  return `\n\n[${item.category}: ${item.issue}${item.suggestion ? ` — ${item.suggestion}` : ''}]`;
}

export function insertFeedbackItem(env: ActionEnv, item: FeedbackItem): void {
  if (env.editor && insertAtCursor(env.editor, feedbackItemText(item))) inserted(env.t);
}

export function insertIdea(env: ActionEnv, idea: string): void {
  if (env.editor && insertAtCursor(env.editor, ` ${idea} `)) inserted(env.t);
}

export function removeIdea(idea: string): void {
  patchResults({ ideas: panelState().results.ideas.filter((i) => i !== idea) });
}

/** An idea whose first 15 characters match an earlier one's is not shown again. */
export function distinctIdeas(ideas: readonly string[]): string[] {
  const seen = new Set<string>();
  return ideas.filter((idea) => {
    const head = idea.trim().toLowerCase().slice(0, 15);
    if (seen.has(head)) return false;
    seen.add(head);
    return true;
  });
}
