import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { Editor } from '@tiptap/core';
import { startAiStandIn, type AiStandIn } from '../../../tests/stand-ins/aiProviders.mjs';
import { panelState } from '../panel/panelStore';
import { editorText, openProject, toasts, translate } from '../testSetup';
import { distinctIdeas, feedbackItemText, insertFeedbackItem, runBrainstorm, runContinue, runExpand, runFromTemplate, runRewrite, openRewrite } from './aiActions';
import { acceptTextPreview, canAcceptTextPreview, dismissTextPreview } from './textPreview';

let standIn: AiStandIn;
let editor: Editor;
beforeAll(async () => {
  standIn = await startAiStandIn();
});
afterAll(() => standIn.close());
beforeEach(async () => {
  ({ editor } = await openProject(standIn));
});
afterEach(() => {
  dismissTextPreview();
  standIn.reset();
});

const env = () => ({ editor, t: translate });
const preview = () => panelState().textPreview;

describe('the text preview', () => {
  it('continue streams into the preview; Accept inserts it at the end as text, not markup', async () => {
    standIn.enqueue('*', { pieces: ['She <b>waited</b>.', '\n\nThen the ship came.'] });
    await runContinue(env());
    expect(preview()).toMatchObject({ title: 'editor.textPreviewWrite', text: 'She <b>waited</b>.\n\nThen the ship came.', streaming: false, mode: 'insert' });
    expect(editorText(editor)).toBe('The rain fell on the harbour.');
    acceptTextPreview(editor, translate);
    expect(editorText(editor)).toBe('The rain fell on the harbour.\nShe <b>waited</b>.\nThen the ship came.');
    expect(editor.getHTML()).not.toContain('<b>');
    expect(preview()).toBeNull();
    expect(toasts().at(-1)).toMatchObject({ title: 'editor.contentInserted', description: 'editor.undoAiInsertion', action: { label: 'common.undo' } });
  });

  it('Discard leaves the scene untouched', async () => {
    await runContinue(env());
    dismissTextPreview();
    expect(editorText(editor)).toBe('The rain fell on the harbour.');
  });

  it('a billing refusal shows its notice, no preview, and nothing in the scene', async () => {
    standIn.enqueue('*', { status: 402, message: 'No credit left' });
    await runContinue(env());
    expect(preview()).toBeNull();
    expect(editorText(editor)).toBe('The rain fell on the harbour.');
    expect(toasts().at(-1)).toMatchObject({ title: 'canvas.insufficientCredits', action: { label: 'canvas.addCreditsBtn' } });
  });

  it('text that arrived before a failure can be read but not inserted', async () => {
    standIn.enqueue('*', { pieces: ['Half a ', 'sentence'], dropAfter: 2, delayMs: 30 });
    await runContinue(env());
    expect(preview()).toMatchObject({ text: 'Half a ', failed: true, streaming: false });
    expect(canAcceptTextPreview(preview(), editor)).toBe(false);
    acceptTextPreview(editor, translate);
    expect(editorText(editor)).toBe('The rain fell on the harbour.');
    expect(toasts().at(-1)).toMatchObject({ tone: 'error', title: 'editor.aiError' });
  });

  it('a rewrite replaces the remembered selection, even after the writer typed before it', async () => {
    editor.commands.setTextSelection({ from: 10, to: 14 });
    openRewrite(env());
    expect(panelState().rewrite).toMatchObject({ open: true, selectedText: 'fell' });
    panelState().rewrite.instruction = 'stronger verb';
    standIn.enqueue('*', { text: 'hammered' });
    await runRewrite(env());
    editor.commands.insertContentAt(1, 'Cold. ');
    acceptTextPreview(editor, translate);
    expect(editorText(editor)).toBe('Cold. The rain hammered on the harbour.');
    const sent = standIn.chatRequests()[0].body.messages.at(-1).content as string;
    expect(sent.startsWith('Rewrite the following passage according to the instruction:\n\nstronger verb\n\nFragment:\nfell\n\nContext:\nProject: "Book"')).toBe(true);
  });

  it('expand needs a selection', async () => {
    await runExpand(env());
    expect(preview()).toBeNull();
    expect(toasts().at(-1)).toMatchObject({ title: 'editor.selectText' });
    expect(standIn.requests).toHaveLength(0);
  });

  it('a template’s text waits in the preview like any other AI text', async () => {
    standIn.enqueue('*', { text: 'A scaffolded beat.' });
    await runFromTemplate(env(), { title: 'Heist', fragments: ['Set the trap.', 'Spring it.'], mode: 'scaffold' });
    expect(editorText(editor)).toBe('The rain fell on the harbour.');
    expect(preview()).toMatchObject({ title: 'Heist', text: 'A scaffolded beat.' });
    const sent = standIn.chatRequests()[0].body.messages;
    expect(sent.at(-1).content.startsWith('Template: Heist\n\nGuidance:\nProvide a brief scaffold: key beats as bullet points, no prose.\n\nTemplate: Heist\n\nSet the trap.\nSpring it.\n\nContext:\n')).toBe(true);
  });
});

describe('the results', () => {
  it('inserts a feedback item as a bracketed note after a blank line', () => {
    expect(feedbackItemText({ category: 'Pacing', issue: 'Slow open.', suggestion: 'Cut.' })).toBe('\n\n[Pacing: Slow open. — Cut.]');
    expect(feedbackItemText({ category: 'Info', issue: 'No issues found.', suggestion: '' })).toBe('\n\n[Info: No issues found.]');
    editor.commands.focus('end');
    insertFeedbackItem(env(), { category: 'Pacing', issue: 'Slow open.', suggestion: 'Cut.' });
    expect(editorText(editor)).toBe('The rain fell on the harbour.\n\n[Pacing: Slow open. — Cut.]');
  });

  it('a refused brainstorm keeps the ideas shown before', async () => {
    standIn.enqueue('*', { text: 'A lighthouse keeper hoards letters\nThe tide never returns the drowned' }, { status: 402, message: 'No credit' });
    await runBrainstorm(env());
    await runBrainstorm(env());
    expect(panelState().results).toMatchObject({ ideas: ['A lighthouse keeper hoards letters', 'The tide never returns the drowned'], ideasLoading: false });
  });

  it('shows an idea once when its first 15 characters repeat', () => {
    expect(distinctIdeas(['The tide returns', 'the tide returnS the dead', 'Another idea'])).toEqual(['The tide returns', 'Another idea']);
  });
});
