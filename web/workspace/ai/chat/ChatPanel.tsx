// The "Chat" tab: sessions, messages, the suggestion of the last answer and
// the input with @-mentions. Messages are shown as text, never as markup.
import type { Editor } from '@tiptap/core';
import { memo, useCallback, useMemo, useState } from 'react';
import { useI18n } from '../../../i18n';
import { useAppStore } from '../../../shell/store';
import type { ChatSession } from '../../../shell/store';
import { Button, ConfirmModal, Icon, IconButton, useConfirm } from '../../../ui/kit';
import { modelDisplayName, modelsFor } from '../client';
import { insertAtCursor } from '../editing/editorText';
import { setPanel, useAiPanel } from '../panel/panelStore';
import { ChatPreviewCard } from '../previews/ChatPreviewCard';
import { submitChat, WARNING_MARK } from './chatController';
import { exportSession } from './exportSession';
import { MentionInput, type MentionMember } from './MentionInput';
import { searchMentionEntities, type MentionEntity } from './mentions';
import { promptStructureKey, writingPromptChips } from './promptChips';
import { clearActiveSession, deleteSession, renameSession, searchSessions, startNewChat, switchSession, voteOnMessage } from './sessionOps';

const EMPTY: ChatSession['messages'] = [];

/** A file that could not be written is said in a notice, with its reason. */
function exportOrSay(session: ChatSession, format: 'txt' | 'md', failed: string): void {
  exportSession(session, format).catch((error: unknown) =>
    useAppStore.getState().ui.pushToast({ tone: 'error', title: failed, description: error instanceof Error ? error.message : String(error) }),
  );
}

function SessionRow({ session, active, canDelete, onDelete }: { session: ChatSession; active: boolean; canDelete: boolean; onDelete(): void }) {
  const { t, locale } = useI18n();
  const [renaming, setRenaming] = useState(false);
  const created = new Date(String(session.createdAt));
  const date = Number.isNaN(created.getTime()) ? '' : created.toLocaleDateString(locale, { month: 'short', day: 'numeric' });
  return (
    <li className={`chat-session${active ? ' is-active' : ''}`}>
      {renaming ? (
        <input
          autoFocus
          className="chat-session__rename"
          defaultValue={session.title}
          aria-label={t('chat.renameSession')}
          onKeyDown={(e) => {
            if (e.key === 'Enter') e.currentTarget.blur();
            if (e.key === 'Escape') setRenaming(false);
          }}
          onBlur={(e) => {
            if (renaming) renameSession(session.id, e.currentTarget.value);
            setRenaming(false);
          }}
        />
      ) : (
        <button type="button" className="chat-session__open" onClick={() => switchSession(session.id)} onDoubleClick={() => setRenaming(true)}>
          <span className="chat-session__title">{session.title}</span>
          <span className="chat-session__meta">
            {date}
            {session.messages.length > 0 && ` · ${t('chat.messages', { n: session.messages.length })}`}
          </span>
        </button>
      )}
      <span className="chat-session__tools">
        <IconButton size="xs" icon={<Icon name="pen" size={12} />} label={t('chat.renameSession')} onClick={() => setRenaming(true)} />
        <IconButton size="xs" icon={<Icon name="download" size={12} />} label={t('chat.exportText')} onClick={() => exportOrSay(session, 'txt', t('io.exportFailed'))} />
        <IconButton size="xs" icon={<Icon name="book" size={12} />} label={t('chat.exportMarkdown')} onClick={() => exportOrSay(session, 'md', t('io.exportFailed'))} />
        {canDelete && <IconButton size="xs" icon={<Icon name="close" size={12} />} label={t('chat.deleteSession')} onClick={onDelete} />}
      </span>
    </li>
  );
}

function HistoryDrawer() {
  const { t } = useI18n();
  const sessions = useAppStore((s) => s.ai.sessions);
  const activeId = useAppStore((s) => s.ai.activeSessionId);
  const [query, setQuery] = useState('');
  const { confirm, modalProps } = useConfirm();
  const shown = searchSessions(sessions, query);
  const close = () => setPanel({ historyOpen: false });
  return (
    <>
      <div className="chat-drawer__backdrop" onClick={close} />
      <aside className="chat-drawer" aria-label={t('chat.history')}>
        <div className="chat-drawer__head">
          <input className="chat-drawer__search" placeholder={t('chat.searchSessions')} aria-label={t('chat.searchSessions')} value={query} onChange={(e) => setQuery(e.target.value)} />
          <Button size="xs" variant="ghost" onClick={close}>
            {t('common.close')}
          </Button>
        </div>
        {shown.length === 0 ? (
          <p className="chat-drawer__empty">{t('chat.noSessions')}</p>
        ) : (
          <ul className="chat-drawer__list">
            {shown.map((session) => (
              <SessionRow
                key={session.id}
                session={session}
                active={session.id === activeId}
                canDelete={sessions.length > 1}
                onDelete={() => void confirm({ title: t('chat.deleteConfirm'), confirmLabel: t('common.delete') }).then((yes) => yes && deleteSession(session.id))}
              />
            ))}
          </ul>
        )}
        <Button size="sm" variant="secondary" onClick={startNewChat}>
          {t('chat.newChat')}
        </Button>
      </aside>
      <ConfirmModal {...modalProps} />
    </>
  );
}

function ChatSettingsPanel() {
  const { t } = useI18n();
  const settings = useAiPanel((s) => s.chatSettings);
  const provider = useAppStore((s) => s.ai.provider);
  const models = modelsFor(provider);
  const set = (patch: Partial<typeof settings>) => setPanel({ chatSettings: { ...settings, ...patch } });
  return (
    <div className="chat-settings">
      <label>
        {t('chat.temperature')} <output>{settings.temperature.toFixed(1)}</output>
        <input type="range" min={0} max={2} step={0.1} value={settings.temperature} onChange={(e) => set({ temperature: Number(e.target.value) })} />
      </label>
      <label>
        {t('chat.maxTokens')} <output>{settings.maxTokens}</output>
        <input type="range" min={256} max={4096} step={256} value={settings.maxTokens} onChange={(e) => set({ maxTokens: Number(e.target.value) })} />
      </label>
      <label>
        {t('chat.model')}
        <select value={settings.modelOverride} onChange={(e) => set({ modelOverride: e.target.value })}>
          <option value="">{t('chat.defaultModel')}</option>
          {models.map((id) => (
            <option key={id} value={id}>
              {modelDisplayName(id)}
            </option>
          ))}
        </select>
      </label>
    </div>
  );
}

// Only the message that changes re-renders while an answer streams.
const Message = memo(function Message({ role, content, id, editor, vote }: { role: unknown; content: string; id: string; editor: Editor | null; vote: unknown }) {
  const { t } = useI18n();
  const assistant = role !== 'user';
  const actionable = assistant && content.trim() !== '' && !content.startsWith(WARNING_MARK.trim());
  return (
    <li className={`chat-message is-${assistant ? 'ai' : 'user'}`}>
      <div className="chat-message__text">{content || '…'}</div>
      {actionable && (
        <div className="chat-message__tools">
          <Button size="xs" variant="ghost" disabled={!editor} onClick={() => editor && insertAtCursor(editor, content)}>
            {t('chat.insert')}
          </Button>
          <IconButton size="xs" icon={<span aria-hidden="true">👍</span>} label={t('chat.helpful')} active={vote === 'up'} onClick={() => voteOnMessage(id, 'up')} />
          <IconButton size="xs" icon={<span aria-hidden="true">👎</span>} label={t('chat.notHelpful')} active={vote === 'down'} onClick={() => voteOnMessage(id, 'down')} />
        </div>
      )}
    </li>
  );
});

export function ChatPanel({ editor, entities }: { editor: Editor | null; entities: readonly MentionEntity[] }) {
  const { t, locale } = useI18n();
  const messages = useAppStore((s) => s.ai.sessions.find((x) => x.id === s.ai.activeSessionId)?.messages ?? EMPTY);
  const title = useAppStore((s) => s.ai.sessions.find((x) => x.id === s.ai.activeSessionId)?.title ?? '');
  const feedback = useAppStore((s) => s.ai.messageFeedback);
  const streaming = useAppStore((s) => s.ai.isStreaming);
  const project = useAppStore((s) => s.projects.projects.find((p) => p.id === s.projects.activeProjectId) ?? null);
  const dailyGoal = useAppStore((s) => s.ui.dailyGoal);
  const input = useAiPanel((s) => s.chatInput);
  const historyOpen = useAiPanel((s) => s.historyOpen);
  const settingsOpen = useAiPanel((s) => s.settingsOpen);
  const unavailable = useAiPanel((s) => s.availability?.available === false);
  const locked = unavailable || streaming;
  // The chips follow the project, its goal and the shape of its chapters and scenes, not every word typed.
  const structure = useAppStore((s) => promptStructureKey(s.projects.chapters, s.projects.scenes));
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const chips = useMemo(() => writingPromptChips(project, dailyGoal), [project, dailyGoal, structure]);
  const suggest = useCallback(
    (query: string): MentionMember[] =>
      searchMentionEntities(entities, query, 6).map((e) => ({ userId: `${e.kind}:${e.id}`, email: e.kind, handle: e.handle, role: 'reader', isYou: false })),
    [entities],
  );
  const submit = () => void submitChat({ editor, entities, t, locale });

  return (
    <div className="chat-panel">
      <div className="chat-panel__head">
        <IconButton size="sm" icon={<Icon name="list" size={14} />} label={t('chat.history')} onClick={() => setPanel({ historyOpen: !historyOpen, settingsOpen: false })} />
        <IconButton size="sm" icon={<Icon name="plus" size={14} />} label={t('chat.newChatShort')} onClick={startNewChat} />
        <IconButton size="sm" icon={<Icon name="sliders" size={14} />} label={t('chat.settings')} active={settingsOpen} onClick={() => setPanel({ settingsOpen: !settingsOpen, historyOpen: false })} />
        {messages.length > 0 && <IconButton size="sm" icon={<Icon name="refresh" size={14} />} label={t('chat.clearHistory')} onClick={clearActiveSession} />}
        <span className="chat-panel__title">{title}</span>
      </div>
      {historyOpen && <HistoryDrawer />}
      {settingsOpen && <ChatSettingsPanel />}
      <ol className="chat-messages" aria-live="polite">
        {messages.map((m) => (
          <Message key={m.id} id={m.id} role={m.role} content={String(m.content ?? '')} editor={editor} vote={feedback[m.id]} />
        ))}
      </ol>
      {streaming && (
        <div className="chat-typing" role="status" aria-label={t('chat.typing')}>
          <span />
          <span />
          <span />
        </div>
      )}
      <ChatPreviewCard editor={editor} />
      {chips.length > 0 && (
        <div className="chat-chips">
          <span className="chat-chips__label">{t('editor.writingPromptsHint')}</span>
          {chips.map((chip) => (
            <button key={chip.text} type="button" className="chat-chip" disabled={locked} title={chip.text} onClick={() => setPanel({ chatInput: chip.text })}>
              {chip.label}
            </button>
          ))}
        </div>
      )}
      <div className="chat-input">
        <MentionInput
          value={input}
          onChange={(value) => setPanel({ chatInput: value })}
          suggest={suggest}
          onSubmit={() => !locked && submit()}
          placeholder={t('editor.aiInputPlaceholder')}
          rows={2}
          disabled={locked}
        />
        <button type="button" className="chat-send" aria-label={t('chat.send')} title={t('chat.send')} disabled={locked || !input.trim()} onClick={submit}>
          ➜
        </button>
      </div>
    </div>
  );
}
