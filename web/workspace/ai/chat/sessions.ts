// Chat sessions per project in local storage, with the active session and
// the writer's votes. Writes follow every change, but while an answer
// streams they wait: one write per interval and one at the end, instead of
// the whole history once per arriving piece.
import { randomBase36 } from '../../../data/ids';
import { useAppStore } from '../../../shell/store';
import type { ChatMessage, ChatSession } from '../../../shell/store';

export const NEW_CHAT_TITLE = 'New chat';
export const STREAMING_WRITE_INTERVAL_MS = 1000;

const projectKey = (projectId: string | null) => projectId || 'default';
export const sessionsKey = (projectId: string | null) => `qs_chat_sessions_${projectKey(projectId)}`;
export const activeKey = (projectId: string | null) => `qs_chat_active_${projectKey(projectId)}`;
export const feedbackKey = (projectId: string | null) => `qs_msg_feedback_${projectKey(projectId)}`;

export interface StoredChat {
  sessions: ChatSession[];
  activeSessionId: string | null;
  feedback: Record<string, unknown>;
}

function readJson(key: string): unknown {
  try {
    return JSON.parse(localStorage.getItem(key) ?? 'null');
  } catch {
    return null;
  }
}

export function loadStoredChat(projectId: string | null): StoredChat {
  const raw = readJson(sessionsKey(projectId));
  const sessions = Array.isArray(raw) ? (raw.filter((s) => s && typeof s === 'object' && typeof s.id === 'string') as ChatSession[]) : [];
  let storedActive: string | null = null;
  try {
    storedActive = localStorage.getItem(activeKey(projectId));
  } catch {
    storedActive = null;
  }
  const activeSessionId = sessions.some((s) => s.id === storedActive) ? storedActive : (sessions[0]?.id ?? null);
  const feedback = readJson(feedbackKey(projectId));
  return { sessions, activeSessionId, feedback: feedback && typeof feedback === 'object' && !Array.isArray(feedback) ? (feedback as Record<string, unknown>) : {} };
}

function writeStoredChat(projectId: string | null, chat: StoredChat): void {
  try {
    localStorage.setItem(sessionsKey(projectId), JSON.stringify(chat.sessions));
    if (chat.activeSessionId) localStorage.setItem(activeKey(projectId), chat.activeSessionId);
    else localStorage.removeItem(activeKey(projectId));
    localStorage.setItem(feedbackKey(projectId), JSON.stringify(chat.feedback));
  } catch {
    // Storage is full or refused: the chat works on for this window.
  }
}

export function makeSessionId(now: number = Date.now()): string {
  return `sess-${now}-${randomBase36(5)}`;
}

export function newSession(projectId: string | null, sceneId: string | null, title = NEW_CHAT_TITLE): ChatSession {
  return { id: makeSessionId(), projectId: projectKey(projectId), sceneId, title, createdAt: new Date().toISOString(), messages: [] };
}

export type ChatRole = 'user' | 'assistant';
export type RoleMessage = ChatMessage & { role: ChatRole };

/**
 * Loads the project's chat into the store and keeps it written back while the
 * project stays active. Answers the stop function, which writes what waits.
 */
export function keepProjectChat(projectId: string | null, setTimer: (run: () => void, ms: number) => () => void = (run, ms) => {
  const timer = setTimeout(run, ms);
  return () => clearTimeout(timer);
}): () => void {
  const stored = loadStoredChat(projectId);
  const { ai } = useAppStore.getState();
  ai.setSessions(stored.sessions);
  ai.setActiveSessionId(stored.activeSessionId);
  useAppStore.setState((s) => ({ ai: { ...s.ai, messageFeedback: stored.feedback } }));

  let cancelPending: (() => void) | null = null;
  const writeNow = () => {
    cancelPending?.();
    cancelPending = null;
    const { sessions, activeSessionId, messageFeedback } = useAppStore.getState().ai;
    writeStoredChat(projectId, { sessions, activeSessionId, feedback: messageFeedback });
  };
  const unsubscribe = useAppStore.subscribe((state, previous) => {
    const now = state.ai;
    const before = previous.ai;
    const changed = now.sessions !== before.sessions || now.activeSessionId !== before.activeSessionId || now.messageFeedback !== before.messageFeedback;
    if (now.isStreaming) {
      if (changed && !cancelPending) cancelPending = setTimer(writeNow, STREAMING_WRITE_INTERVAL_MS);
      return;
    }
    if (changed || (before.isStreaming && cancelPending)) writeNow();
  });
  return () => {
    unsubscribe();
    if (cancelPending) writeNow();
  };
}
