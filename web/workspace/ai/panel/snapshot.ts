// The right panel as data, and the writer's actions on it as intents, so the
// panel can be drawn and driven from elsewhere (a window of its own). The
// snapshot carries whether a key is set, never the key.
import type { Editor } from '@tiptap/core';
import { useAppStore } from '../../../shell/store';
import type { ChatMessage, ChatSession } from '../../../shell/store';
import { submitChat } from '../chat/chatController';
import type { MentionEntity } from '../chat/mentions';
import { clearActiveSession, deleteSession, startNewChat, switchSession } from '../chat/sessionOps';
import type { FeedbackItem } from '../prompts';
import { insertFeedbackItem, insertIdea, runBrainstorm, runConsistency, runContinue, runDescribe, runExpand, runFeedback } from '../quick/aiActions';
import type { Translate } from '../stream/notices';
import { stopStream } from '../stream/streamRunner';
import { builderClient } from '../prompts';
import { panelState, setPanel, type AiPanelState } from './panelStore';

export interface PanelSnapshot {
  themeId: string;
  connected: boolean;
  hasApiKey: boolean;
  aiProvider: string;
  aiModel: string;
  isStreaming: boolean;
  aiDisabled: boolean;
  messages: ChatMessage[];
  chatInput: string;
  sessions: ChatSession[];
  activeSessionId: string | null;
  feedbackItems: FeedbackItem[];
  consistencyItems: FeedbackItem[];
  brainstormItems: string[];
  analysisLoading: boolean;
  consistencyLoading: boolean;
  brainstormLoading: boolean;
  sceneId: string | null;
  projectId: string;
  activeCodexId: string | null;
  panel: Pick<AiPanelState, 'rail' | 'tab' | 'availability' | 'textPreview' | 'preview' | 'chatSettings'>;
}

export function panelSnapshot(activeCodexId: string | null = null): PanelSnapshot {
  const { ai, ui, projects } = useAppStore.getState();
  const panel = panelState();
  const session = ai.sessions.find((s) => s.id === ai.activeSessionId);
  return {
    themeId: ui.themeId,
    connected: ai.connected,
    hasApiKey: builderClient().hasApiKey(),
    aiProvider: ai.provider,
    aiModel: ai.model,
    isStreaming: ai.isStreaming,
    aiDisabled: !ai.connected,
    messages: session?.messages ?? [],
    chatInput: panel.chatInput,
    sessions: ai.sessions,
    activeSessionId: ai.activeSessionId,
    feedbackItems: panel.results.feedback,
    consistencyItems: panel.results.consistency,
    brainstormItems: panel.results.ideas,
    analysisLoading: panel.results.feedbackLoading,
    consistencyLoading: panel.results.consistencyLoading,
    brainstormLoading: panel.results.ideasLoading,
    sceneId: projects.activeSceneId,
    projectId: projects.activeProjectId ?? '',
    activeCodexId,
    panel: { rail: panel.rail, tab: panel.tab, availability: panel.availability, textPreview: panel.textPreview, preview: panel.preview, chatSettings: panel.chatSettings },
  };
}

export type PanelIntent =
  | { type: 'setChatInput'; value: string }
  | { type: 'chatSubmit' }
  | { type: 'stopStream' }
  | { type: 'clearChat' }
  | { type: 'newSession' }
  | { type: 'switchSession'; id: string }
  | { type: 'deleteSession'; id: string }
  | { type: 'runWrite' }
  | { type: 'runExpand' }
  | { type: 'runDescribe' }
  | { type: 'runFeedback' }
  | { type: 'runConsistency' }
  | { type: 'runBrainstorm' }
  | { type: 'insertBrainstormItem'; item: string }
  | { type: 'insertFeedbackItem'; item: FeedbackItem }
  | { type: 'insertConsistencyItem'; item: FeedbackItem };

export interface IntentEnv {
  editor: Editor | null;
  entities: readonly MentionEntity[];
  t: Translate;
  locale?: string;
}

type Handlers = { [K in PanelIntent['type']]: (intent: Extract<PanelIntent, { type: K }>, env: IntentEnv) => unknown };

const HANDLERS: Handlers = {
  setChatInput: ({ value }) => setPanel({ chatInput: typeof value === 'string' ? value : '' }),
  chatSubmit: (_, env) => submitChat(env),
  stopStream: () => stopStream(),
  clearChat: () => clearActiveSession(),
  newSession: () => startNewChat(),
  switchSession: ({ id }) => switchSession(id),
  deleteSession: ({ id }) => deleteSession(id),
  runWrite: (_, env) => runContinue(env),
  runExpand: (_, env) => runExpand(env),
  runDescribe: (_, env) => runDescribe(env),
  runFeedback: (_, env) => runFeedback(env),
  runConsistency: (_, env) => runConsistency(env),
  runBrainstorm: (_, env) => runBrainstorm(env),
  insertBrainstormItem: ({ item }, env) => insertIdea(env, item),
  insertFeedbackItem: ({ item }, env) => insertFeedbackItem(env, item),
  insertConsistencyItem: ({ item }, env) => insertFeedbackItem(env, item),
};

/** Unknown intents are ignored. */
export function handlePanelIntent(intent: { type?: unknown; [field: string]: unknown }, env: IntentEnv): unknown {
  const handler = HANDLERS[intent.type as PanelIntent['type']] as ((intent: PanelIntent, env: IntentEnv) => unknown) | undefined;
  return handler ? handler(intent as PanelIntent, env) : undefined;
}
