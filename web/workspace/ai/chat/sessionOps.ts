// What the writer does with the chat sessions themselves.
import { useAppStore } from '../../../shell/store';
import type { ChatSession } from '../../../shell/store';
import { setPanel } from '../panel/panelStore';
import { newSession } from './sessions';

const ai = () => useAppStore.getState().ai;

export function startNewChat(): void {
  const { projects } = useAppStore.getState();
  const session = newSession(projects.activeProjectId, projects.activeSceneId);
  ai().addSession(session);
  ai().setActiveSessionId(session.id);
  setPanel({ historyOpen: false });
}

export function switchSession(id: string): void {
  if (!ai().sessions.some((s) => s.id === id)) return;
  ai().setActiveSessionId(id);
  setPanel({ historyOpen: false });
}

/** Only offered while there is more than one session. */
export function deleteSession(id: string): void {
  if (ai().sessions.length < 2) return;
  ai().deleteSession(id);
}

export function clearActiveSession(): void {
  const { activeSessionId } = ai();
  if (activeSessionId) ai().clearSessionMessages(activeSessionId);
}

export function renameSession(id: string, title: string): void {
  const next = title.trim();
  const session = ai().sessions.find((s) => s.id === id);
  if (!session || !next || next === session.title) return;
  ai().renameSession(id, next);
}

export function searchSessions(sessions: readonly ChatSession[], query: string): ChatSession[] {
  const q = query.trim().toLowerCase();
  if (!q) return [...sessions];
  return sessions.filter((s) => s.title.toLowerCase().includes(q) || s.messages.some((m) => String(m.content).toLowerCase().includes(q)));
}

export function voteOnMessage(messageId: string, vote: 'up' | 'down'): void {
  ai().setMessageFeedback(messageId, vote);
}
