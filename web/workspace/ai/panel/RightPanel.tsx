// The editor's right panel: the AI assistant's rail (quick actions and chat)
// or the comments rail, each with its head.
import type { Editor } from '@tiptap/core';
import { useEffect, useState, useSyncExternalStore } from 'react';
import { useI18n } from '../../../i18n';
import { useAppStore } from '../../../shell/store';
import { Icon, IconButton } from '../../../ui/kit';
import type { EditorRightPanelProps } from '../../editor/layout/rightPanelSlot';
import { ChatPanel } from '../chat/ChatPanel';
import { loadMentionEntities, type MentionEntity } from '../chat/mentions';
import { QuickActions } from '../quick/QuickActions';
import { stopStream } from '../stream/streamRunner';
import { AiTabs } from './AiTabs';
import { commentsPanel, subscribeCommentsPanel } from './commentsSlot';
import { setPanel, useAiPanel } from './panelStore';
import { useAvailability } from './useAvailability';

const BANNER_KEYS = {
  offline: 'editor.aiOfflineBanner',
  'no-key': 'editor.aiNoKey',
  'local-unreachable': 'editor.aiLocalUnreachable',
} as const;

const SYNC_KEYS: Record<string, string> = { idle: 'chat.syncIdle', syncing: 'chat.syncSyncing', error: 'chat.syncError' };

/** The project's characters, scenes, codex entries and canvases, for @-mentions. */
function useMentionEntities(): MentionEntity[] {
  const projectId = useAppStore((s) => s.projects.activeProjectId);
  const [entities, setEntities] = useState<MentionEntity[]>([]);
  useEffect(() => {
    if (!projectId) return setEntities([]);
    let live = true;
    void loadMentionEntities(projectId).then(
      (list) => live && setEntities(list),
      () => live && setEntities([]),
    );
    return () => {
      live = false;
    };
  }, [projectId]);
  return entities;
}

function AvailabilityBanner() {
  const { t } = useI18n();
  const availability = useAiPanel((s) => s.availability);
  if (!availability || availability.available || !availability.reason) return null;
  return (
    <div className="ai-banner" role="status">
      {t(BANNER_KEYS[availability.reason])}
    </div>
  );
}

function AiRail({ editor, breadcrumb, onCollapse, onDetach }: { editor: Editor | null; breadcrumb: string; onCollapse?: () => void; onDetach?: () => void }) {
  const { t } = useI18n();
  useAvailability();
  const entities = useMentionEntities();
  const tab = useAiPanel((s) => s.tab);
  const availability = useAiPanel((s) => s.availability);
  const streaming = useAppStore((s) => s.ai.isStreaming);
  const connected = useAppStore((s) => s.ai.connected);
  const hasKey = useAppStore((s) => s.ai.apiKey.trim() !== '');
  const syncStatus = useAppStore((s) => s.ai.aiSyncStatus);
  const online = availability?.available !== false;
  const bannerText = availability?.reason ? t(BANNER_KEYS[availability.reason]) : undefined;
  return (
    <div className="ai-rail">
      <div className="ai-rail__head">
        <span className="ai-rail__title">{t('editor.aiPanelTitle')}</span>
        <span className={`ai-rail__dot${online ? ' is-online' : ''}`} title={bannerText} data-state={online ? 'online' : 'offline'}>
          {online ? t('editor.aiOnline') : t('editor.aiOffline')}
        </span>
        {streaming && <IconButton size="xs" icon={<Icon name="close" size={12} />} label={t('editor.stopGeneration')} onClick={stopStream} />}
        {onDetach && <IconButton size="xs" icon={<Icon name="link" size={12} />} label={t('editor.detachToWindow')} onClick={onDetach} />}
        {onCollapse && <IconButton size="xs" icon={<Icon name="chevR" size={14} />} label={t('editor.collapseRightPanel')} onClick={onCollapse} />}
      </div>
      <div className="editor-right-crumb">{breadcrumb}</div>
      <div className="ai-rail__tabs">
        <AiTabs value={tab} onChange={(next) => setPanel({ tab: next })} />
        {connected && hasKey && SYNC_KEYS[syncStatus] && (
          <span className={`ai-rail__sync is-${syncStatus}`} title={t(SYNC_KEYS[syncStatus])} aria-label={t(SYNC_KEYS[syncStatus])}>
            <Icon name={syncStatus === 'error' ? 'close' : syncStatus === 'syncing' ? 'refresh' : 'check'} size={12} />
          </span>
        )}
      </div>
      <AvailabilityBanner />
      <div className="ai-rail__body">{tab === 'chat' ? <ChatPanel editor={editor} entities={entities} /> : <QuickActions editor={editor} />}</div>
    </div>
  );
}

export function RightPanel({ editor, breadcrumb, asSheet, onCollapse, onDetach }: EditorRightPanelProps) {
  const { t } = useI18n();
  const rail = useAiPanel((s) => s.rail);
  const Comments = useSyncExternalStore(subscribeCommentsPanel, commentsPanel, commentsPanel);
  if (rail === 'comments' && Comments && !asSheet) {
    return (
      <div className="comments-rail">
        <div className="ai-rail__head">
          <span className="ai-rail__title">{t('editor.commentsTitle')}</span>
          {onCollapse && <IconButton size="xs" icon={<Icon name="chevR" size={14} />} label={t('editor.collapseRightPanel')} onClick={onCollapse} />}
        </div>
        <Comments editor={editor} />
      </div>
    );
  }
  return <AiRail editor={editor} breadcrumb={breadcrumb} onCollapse={asSheet ? undefined : onCollapse} onDetach={asSheet ? undefined : onDetach} />;
}
