// The chat: a message goes out with the project's context, the answer streams
// into the session, and the one suggestion it may carry becomes a preview.
import type { Editor } from '@tiptap/core';
import { makeId } from '../../../data/ids';
import { useAppStore } from '../../../shell/store';
import type { ChatSession } from '../../../shell/store';
import { extractCanvasNodes, extractCodexCard, extractCommentSuggestion, extractMemoryUpdate, extractPlanningBeat, extractReview, extractTextAction } from '../actions';
import { checkAvailability, type UnavailableReason } from '../client';
import { contextWithMemory } from '../context';
import { editorScope } from '../editing/editorScope';
import { selectedText } from '../editing/editorText';
import { memoryDiff, readWriterMemorySync, scaffoldWriterMemory } from '../memory';
import { panelState, setPanel, type ChatPreview } from '../panel/panelStore';
import { builderClient, generateChatTitle, streamChat } from '../prompts';
import { coalesce } from '../stream/coalesce';
import { runStream, streamRunning } from '../stream/streamRunner';
import type { Translate } from '../stream/notices';
import { CHAT_ACTION_INSTRUCTIONS } from './actionInstructions';
import { findMentions, type MentionEntity } from './mentions';
import { NEW_CHAT_TITLE, newSession } from './sessions';

/** The chat's own words for a provider it cannot reach. */
export const CHAT_UNAVAILABLE: Readonly<Record<UnavailableReason, string>> = {
  offline: 'AI offline — no internet connection.',
  'local-unreachable': 'Local model not reachable — start Ollama or check Settings → AI.',
  'no-key': 'No API key set — configure it in Settings → AI.',
};
export const WARNING_MARK = '⚠ ';
export const REQUEST_FAILED = 'AI request failed. Check your API key or connection.';

const ai = () => useAppStore.getState().ai;

function activeSession(): ChatSession | null {
  const { sessions, activeSessionId } = ai();
  return sessions.find((s) => s.id === activeSessionId) ?? null;
}

function ensureSession(): { session: ChatSession; created: boolean } {
  const existing = activeSession();
  if (existing) return { session: existing, created: false };
  const { projects } = useAppStore.getState();
  const session = newSession(projects.activeProjectId, projects.activeSceneId);
  ai().addSession(session);
  ai().setActiveSessionId(session.id);
  return { session, created: true };
}

function addMessage(sessionId: string, role: 'user' | 'assistant', content: string): string {
  const id = makeId(role);
  ai().addSessionMessage(sessionId, { id, role, content });
  return id;
}

/** The first suggestion a reply carries, in the order the panel offers them. */
export function suggestionOf(answer: string, projectId: string | null, projectTitle: string): ChatPreview | null {
  const memory = extractMemoryUpdate(answer);
  if (memory) {
    const current = projectId ? readWriterMemorySync(projectId, projectTitle) : scaffoldWriterMemory(projectTitle);
    return { kind: 'memory', sections: memory.sections, reason: memory.reason, diff: memoryDiff(current, memory.sections), committed: false };
  }
  const text = extractTextAction(answer);
  if (text?.content && text.content.trim()) return { kind: 'text', action: text, committed: false };
  const codex = extractCodexCard(answer);
  if (codex) return { kind: 'codex', action: codex, committed: false };
  const beat = extractPlanningBeat(answer);
  if (beat) return { kind: 'planning', action: beat, committed: false };
  const review = extractReview(answer);
  if (review?.findings?.length) return { kind: 'review', findings: review.findings, accepted: [], committed: false };
  const comments = extractCommentSuggestion(answer);
  if (comments?.comments?.length) return { kind: 'review', findings: comments.comments.map((c) => ({ summary: c.text, target: 'text' as const })), accepted: [], committed: false };
  const canvas = extractCanvasNodes(answer);
  if (canvas) return { kind: 'canvas', action: canvas, committed: false };
  return null;
}

async function userPrompt(message: string, editor: Editor, mentions: MentionEntity[], scope: Awaited<ReturnType<typeof editorScope>>): Promise<string> {
  const parts = ["Respond to the user's message.", `User: ${message}`];
  const selection = selectedText(editor);
  if (selection) parts.push(`Selected text:\n${selection}`);
  if (mentions.length && scope.projectId) {
    try {
      const { promptBlock } = await contextWithMemory(scope.projectId, {
        focus: 'balanced',
        mentions: mentions.map((m) => ({ kind: m.kind, id: m.id })),
        projectTitle: scope.projectTitle,
      });
      parts.push(`Prioritized @mentions + project context:\n${promptBlock}`);
    } catch {
      parts.push(`User @mentions (prioritize these):\n${mentions.map((m) => `- [${m.kind}] ${m.name} (id=${m.id})`).join('\n')}`);
    }
  } else if (!selection) {
    const novel = scope.ctx('balanced');
    if (novel) parts.push(`Novel context:\n${novel}`);
  }
  return parts.join('\n\n');
}

export interface SubmitDeps {
  editor: Editor | null;
  entities: readonly MentionEntity[];
  t: Translate;
  locale?: string;
}

export async function submitChat({ editor, entities, t, locale }: SubmitDeps): Promise<void> {
  const message = panelState().chatInput.trim();
  if (!message || !editor || streamRunning() || ai().isStreaming) return;

  const { ollamaUrl } = ai();
  const availability = await checkAvailability(builderClient(), { ollamaUrl: ai().provider === 'Ollama' ? ollamaUrl || undefined : undefined });
  if (!availability.available) {
    const { session } = ensureSession();
    addMessage(session.id, 'user', message);
    setPanel({ chatInput: '' });
    addMessage(session.id, 'assistant', `${WARNING_MARK}${CHAT_UNAVAILABLE[availability.reason ?? 'offline']}`);
    return;
  }

  setPanel((s) => ({ preview: s.preview?.kind === 'canvas' ? null : s.preview }));
  const { session, created } = ensureSession();
  const before = { title: session.title, count: session.messages.length };
  if (!created && before.count === 0 && before.title === NEW_CHAT_TITLE) ai().renameSession(session.id, message.slice(0, 40));
  addMessage(session.id, 'user', message);
  setPanel({ chatInput: '' });
  const answerId = addMessage(session.id, 'assistant', '');

  const scope = await editorScope(editor);
  const mentions = findMentions(message, entities);
  setPanel({ mentionedCanvasId: mentions.find((m) => m.kind === 'canvas')?.id ?? null });
  const prompt = await userPrompt(message, editor, mentions, scope);
  const { temperature, maxTokens, modelOverride } = panelState().chatSettings;

  let answer = '';
  const paint = coalesce((text: string) => ai().updateSessionMessage(session.id, answerId, text));
  const result = await runStream(streamChat, {
    prompt,
    system: `${scope.system}\n\n${CHAT_ACTION_INSTRUCTIONS}`,
    // This request's own settings: nothing of them reaches other requests.
    options: { model: modelOverride || undefined, temperature, maxTokens },
    onChunk: (piece) => {
      answer += piece;
      paint.push(answer);
    },
    t,
    locale,
  });
  paint.flush();
  if (!result || result.error) {
    ai().updateSessionMessage(session.id, answerId, `${WARNING_MARK}${result?.error?.message || REQUEST_FAILED}`);
    return;
  }
  answer = result.text;
  if (!answer.trim()) {
    ai().updateSessionMessage(session.id, answerId, `${WARNING_MARK}${REQUEST_FAILED}`);
    return;
  }
  ai().updateSessionMessage(session.id, answerId, answer);

  const suggestion = suggestionOf(answer, scope.projectId, scope.projectTitle);
  if (suggestion) setPanel({ preview: suggestion });

  if (before.title === NEW_CHAT_TITLE && before.count >= 2) {
    const firstUser = session.messages.find((m) => m.role === 'user')?.content ?? message;
    const title = await generateChatTitle(String(firstUser), answer.slice(0, 200));
    ai().renameSession(session.id, title);
  }
}
