// The `ai` slice: the assistant's settings in use and its chat sessions. Keys
// live here in memory only; nothing in this slice is written anywhere.
import { DEFAULT_AI_PROMPT, DEFAULT_OLLAMA_URL, normalizePersonaId } from '../../data/functions/aiDefaults';
import type { AiSlice, ChatSession, GetState, SetState } from './types';

export function createAiSlice(set: SetState, get: GetState): AiSlice {
  const slice = () => get().ai;
  const patch = (fields: Partial<AiSlice>) => set((s) => ({ ai: { ...s.ai, ...fields } }));
  const updateSession = (id: string, change: (session: ChatSession) => ChatSession) => {
    const { sessions } = slice();
    if (!sessions.some((s) => s.id === id)) return;
    patch({ sessions: sessions.map((s) => (s.id === id ? change(s) : s)) });
  };

  return {
    provider: 'OpenAI',
    model: 'gpt-4.1-mini',
    apiKey: '',
    apiKeys: {},
    ollamaUrl: DEFAULT_OLLAMA_URL,
    ollamaAutostart: false,
    prompt: DEFAULT_AI_PROMPT,
    writingStyle: [],
    aiPersona: 'concise',
    guardrailAvoidAdverbs: true,
    guardrailShowDontTell: true,
    guardrailOxfordComma: false,
    connected: false,
    isStreaming: false,
    sessions: [],
    activeSessionId: null,
    messageFeedback: {},
    aiSyncStatus: 'idle',

    setProvider: (provider) => patch({ provider, apiKey: slice().apiKeys[provider] ?? '' }),
    setModel: (model) => patch({ model }),
    setOllamaUrl: (ollamaUrl) => patch({ ollamaUrl }),
    setOllamaAutostart: (ollamaAutostart) => patch({ ollamaAutostart }),
    setPrompt: (prompt) => patch({ prompt }),
    setWritingStyle: (writingStyle) => patch({ writingStyle }),
    setApiKey: (apiKey) => patch({ apiKey, apiKeys: { ...slice().apiKeys, [slice().provider]: apiKey } }),
    setApiKeys(apiKeys) {
      const own = apiKeys[slice().provider];
      patch({ apiKeys: { ...apiKeys }, apiKey: own !== undefined ? own : slice().apiKey });
    },
    setAiPersona: (id) => patch({ aiPersona: normalizePersonaId(id) }),
    setGuardrail: (name, flag) => patch({ [name]: flag } as Partial<AiSlice>),
    setConnected: (connected) => patch({ connected }),
    setStreaming: (isStreaming) => patch({ isStreaming }),
    setSessions: (sessions) => patch({ sessions }),
    setActiveSessionId: (activeSessionId) => patch({ activeSessionId }),
    addSession: (session) => patch({ sessions: [session, ...slice().sessions] }),
    deleteSession(id) {
      const { sessions, activeSessionId } = slice();
      if (!sessions.some((s) => s.id === id)) return;
      const rest = sessions.filter((s) => s.id !== id);
      patch({ sessions: rest, activeSessionId: activeSessionId === id ? (rest[0]?.id ?? null) : activeSessionId });
    },
    addSessionMessage: (sessionId, message) =>
      updateSession(sessionId, (s) => ({ ...s, messages: [...(s.messages ?? []), message] })),
    updateSessionMessage: (sessionId, messageId, content) =>
      updateSession(sessionId, (s) => ({
        ...s,
        messages: (s.messages ?? []).map((m) => (m.id === messageId ? { ...m, content } : m)),
      })),
    clearSessionMessages: (sessionId) => updateSession(sessionId, (s) => ({ ...s, messages: [] })),
    renameSession: (sessionId, title) => updateSession(sessionId, (s) => ({ ...s, title })),
    setMessageFeedback: (messageId, value) => patch({ messageFeedback: { ...slice().messageFeedback, [messageId]: value } }),
    setAISyncStatus: (aiSyncStatus) => patch({ aiSyncStatus }),
  };
}
