// The AI panel in a window of its own. It holds no data: it draws the main
// window's panel from the last snapshot and sends every action back as an
// intent. Whatever closes the window (its title bar, the main window, the
// program ending), the panel is handed back to the editor first, so it is
// never left marked as elsewhere with no window to show it.
import { useEffect, useRef, useState } from 'react';
import { useI18n } from '../../../i18n';
import { invoke, windowLabel } from '../../../platform/native';
import { canDetach, emitPanelIntent, onFlushBeforeClose, onPanelSnapshot } from '../../../platform/windowBridge';
import { applyThemeById } from '../../../shell/theme';
import { Button, Icon, IconButton } from '../../../ui/kit';
import type { FeedbackItem } from '../prompts';
import { AiTabs } from './AiTabs';
import type { AiTab } from './panelStore';
import type { PanelIntent, PanelSnapshot } from './snapshot';
import './panel.css';

type Intent = PanelIntent | { type: 'reattach' } | { type: 'snapshotRequest' };

export const EMPTY_SNAPSHOT: PanelSnapshot = {
  themeId: 'literary-dark',
  connected: false,
  hasApiKey: false,
  aiProvider: 'Anthropic',
  aiModel: '',
  isStreaming: false,
  aiDisabled: false,
  messages: [],
  chatInput: '',
  sessions: [],
  activeSessionId: null,
  feedbackItems: [],
  consistencyItems: [],
  brainstormItems: [],
  analysisLoading: false,
  consistencyLoading: false,
  brainstormLoading: false,
  sceneId: null,
  projectId: '',
  activeCodexId: null,
  panel: { rail: 'ai', tab: 'actions', availability: null, textPreview: null, preview: null, chatSettings: { temperature: 0.7, maxTokens: 2000, modelOverride: '' } },
};

const send = (intent: Intent) => void emitPanelIntent(intent).catch(() => {});

const ACTIONS = [
  ['continueScene', 'runWrite'],
  ['expandScene', 'runExpand'],
  ['describeSenses', 'runDescribe'],
  ['chapterFeedback', 'runFeedback'],
  ['codexCheck', 'runConsistency'],
  ['brainstorm', 'runBrainstorm'],
] as const;

let handedBack = false;

/** Gives the panel back to the editor, once, and closes this window. */
export async function handBack(): Promise<void> {
  if (handedBack) return;
  handedBack = true;
  send({ type: 'reattach' });
  if (canDetach()) await invoke('close_detached_window', { label: windowLabel() }).catch(() => {});
}

export function usePanelMirror(): PanelSnapshot {
  const [snapshot, setSnapshot] = useState<PanelSnapshot>(EMPTY_SNAPSHOT);
  useEffect(() => {
    let live = true;
    const stops: (() => void)[] = [];
    const keep = (stop: () => void) => (live ? stops.push(stop) : stop());
    void onPanelSnapshot<PanelSnapshot>((next) => live && setSnapshot({ ...EMPTY_SNAPSHOT, ...next })).then(keep);
    // The answer ends the stream in the main window, where it runs; nothing here needs asking.
    void onFlushBeforeClose(() => void handBack()).then(keep);
    send({ type: 'snapshotRequest' });
    return () => {
      live = false;
      stops.forEach((stop) => stop());
    };
  }, []);
  useEffect(() => {
    applyThemeById(snapshot.themeId);
  }, [snapshot.themeId]);
  return snapshot;
}

function ResultList({ items, intent }: { items: FeedbackItem[]; intent: 'insertFeedbackItem' | 'insertConsistencyItem' }) {
  const { t } = useI18n();
  if (items.length === 0) return null;
  return (
    <ul className="ai-results__items">
      {items.map((item, index) => (
        <li key={index} className="ai-result">
          <span className="ai-result__badge">{item.category}</span>
          <span className="ai-result__issue">{item.issue}</span>
          {item.suggestion && <span className="ai-result__hint">{item.suggestion}</span>}
          <Button size="xs" variant="ghost" onClick={() => send({ type: intent, item })}>
            {t('editor.aiInsertIntoEditor')}
          </Button>
        </li>
      ))}
    </ul>
  );
}

function ChatInput({ value, locked }: { value: string; locked: boolean }) {
  const { t } = useI18n();
  const [text, setText] = useState(value);
  const sent = useRef(value);
  // The main window's value wins only when it is not the echo of our own typing (it was cleared on send).
  if (value !== sent.current) {
    sent.current = value;
    if (value !== text) setText(value);
  }
  const change = (next: string) => {
    setText(next);
    sent.current = next;
    send({ type: 'setChatInput', value: next });
  };
  const submit = () => !locked && text.trim() && send({ type: 'chatSubmit' });
  return (
    <div className="chat-input">
      <textarea
        className="chat-input__field"
        aria-label={t('editor.aiInputPlaceholder')}
        placeholder={t('editor.aiInputPlaceholder')}
        value={text}
        onChange={(e) => change(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter' && !e.shiftKey) {
            e.preventDefault();
            submit();
          }
        }}
      />
      <button type="button" className="chat-send" aria-label={t('chat.send')} title={t('chat.send')} disabled={locked || !text.trim()} onClick={submit}>
        <Icon name="chevR" size={14} />
      </button>
    </div>
  );
}

export function DetachedAiPanel() {
  const { t } = useI18n();
  const s = usePanelMirror();
  const [tab, setTab] = useState<AiTab>('actions');
  const disabled = !s.connected || s.isStreaming || s.aiDisabled;
  return (
    <div className="ai-rail ai-rail--detached">
      <div className="ai-rail__head">
        <span className="ai-rail__title">{t('editor.aiPanelTitle')}</span>
        <span className={`ai-rail__dot${s.connected ? ' is-online' : ''}`} data-state={s.connected ? 'online' : 'offline'}>
          {s.connected ? t('editor.aiOnline') : t('editor.aiOffline')}
        </span>
        {s.isStreaming && <IconButton size="xs" icon={<Icon name="close" size={12} />} label={t('editor.stopGeneration')} onClick={() => send({ type: 'stopStream' })} />}
        <IconButton size="xs" icon={<Icon name="chevL" size={14} />} label={t('editor.reattachToMain')} onClick={() => void handBack()} />
      </div>
      {!s.hasApiKey && s.aiProvider !== 'Ollama' && (
        <div className="ai-banner" role="status">
          {t('editor.aiNoKey')}
        </div>
      )}
      <div className="ai-rail__tabs">
        <AiTabs value={tab} onChange={setTab} />
      </div>
      <div className="ai-rail__body">
        {tab === 'actions' ? (
          <div className="ai-quick">
            <div className="ai-actions">
              {ACTIONS.map(([key, type]) => (
                <Button key={key} size="sm" variant="secondary" disabled={disabled} title={t(`editor.${key}Tooltip`)} onClick={() => send({ type })}>
                  {t(`editor.${key}`)}
                </Button>
              ))}
            </div>
            <ResultList items={s.feedbackItems} intent="insertFeedbackItem" />
            <ResultList items={s.consistencyItems} intent="insertConsistencyItem" />
            {s.brainstormItems.length > 0 && (
              <ul className="ai-ideas">
                {s.brainstormItems.map((idea) => (
                  <li key={idea} className="ai-idea">
                    <button type="button" className="ai-idea__text" onClick={() => send({ type: 'insertBrainstormItem', item: idea })}>
                      {idea}
                    </button>
                  </li>
                ))}
              </ul>
            )}
          </div>
        ) : (
          <div className="chat-panel">
            <div className="chat-panel__bar">
              {s.sessions.length > 0 && (
                <select className="chat-panel__sessions" aria-label={t('chat.history')} value={s.activeSessionId ?? ''} onChange={(e) => send({ type: 'switchSession', id: e.target.value })}>
                  {s.sessions.map((session) => (
                    <option key={session.id} value={session.id}>
                      {session.title}
                    </option>
                  ))}
                </select>
              )}
              <IconButton size="sm" icon={<Icon name="plus" size={14} />} label={t('chat.newChatShort')} onClick={() => send({ type: 'newSession' })} />
              {s.messages.length > 0 && <IconButton size="sm" icon={<Icon name="refresh" size={14} />} label={t('chat.clearHistory')} onClick={() => send({ type: 'clearChat' })} />}
            </div>
            <ol className="chat-messages" aria-live="polite">
              {s.messages.map((message) => (
                <li key={message.id} className={`chat-msg chat-msg--${String(message.role ?? 'assistant')}`}>
                  {message.content}
                </li>
              ))}
            </ol>
            <ChatInput value={s.chatInput} locked={disabled} />
          </div>
        )}
      </div>
    </div>
  );
}
