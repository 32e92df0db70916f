// The "Quick actions" tab: the actions on the scene and what they found.
import type { Editor } from '@tiptap/core';
import { useState } from 'react';
import { useI18n } from '../../../i18n';
import { useAppStore } from '../../../shell/store';
import { Button } from '../../../ui/kit';
import { useAiPanel } from '../panel/panelStore';
import type { FeedbackItem } from '../prompts';
import {
  closeRewrite,
  distinctIdeas,
  insertFeedbackItem,
  insertIdea,
  openRewrite,
  removeIdea,
  runBrainstorm,
  runConsistency,
  runContinue,
  runDescribe,
  runExpand,
  runFeedback,
  runRewrite,
  type ActionEnv,
} from './aiActions';
import { setPanel } from '../panel/panelStore';
import { SceneTemplatesModal } from '../../templates/SceneTemplatesModal';
import { runSceneTemplate, saveSceneAsTemplate } from './templateActions';

const ACTIONS = [
  { key: 'continueScene', run: runContinue },
  { key: 'rewriteParagraph', run: (env: ActionEnv) => openRewrite(env) },
  { key: 'expandScene', run: runExpand },
  { key: 'describeSenses', run: runDescribe },
  { key: 'chapterFeedback', run: runFeedback },
  { key: 'codexCheck', run: runConsistency },
  { key: 'brainstorm', run: runBrainstorm },
] as const;

function Fold({ label, children }: { label: string; children: React.ReactNode }) {
  const [open, setOpen] = useState(true);
  return (
    <div className="ai-fold">
      <button type="button" className="ai-fold__head" aria-expanded={open} onClick={() => setOpen((o) => !o)}>
        {open ? '▾' : '▸'} {label}
      </button>
      {open && <div className="ai-fold__body">{children}</div>}
    </div>
  );
}

function ItemList({ items, loading, loadingText, env }: { items: FeedbackItem[]; loading: boolean; loadingText: string; env: ActionEnv }) {
  const { t } = env;
  if (loading) return <p className="ai-results__empty">{loadingText}</p>;
  if (!items.length) return <p className="ai-results__empty">{t('editor.noFeedback')}</p>;
  return (
    <ul className="ai-results__items">
      {items.map((item, i) => (
        <li key={i} className="ai-result">
          <span className="ai-result__badge">{item.category}</span>
          <span className="ai-result__issue">{item.issue}</span>
          {item.suggestion && <span className="ai-result__hint">{item.suggestion}</span>}
          <Button size="xs" variant="ghost" onClick={() => insertFeedbackItem(env, item)}>
            {t('editor.aiInsertIntoEditor')}
          </Button>
        </li>
      ))}
    </ul>
  );
}

export function QuickActions({ editor }: { editor: Editor | null }) {
  const { t, locale } = useI18n();
  const env: ActionEnv = { editor, t, locale };
  const connected = useAppStore((s) => s.ai.connected);
  const streaming = useAppStore((s) => s.ai.isStreaming);
  const noKey = useAppStore((s) => s.ai.provider !== 'Ollama' && !s.ai.apiKey.trim());
  const rewrite = useAiPanel((s) => s.rewrite);
  const results = useAiPanel((s) => s.results);
  const disabled = !connected || streaming;
  const projectId = useAppStore((s) => s.projects.activeProjectId);
  const [templatesOpen, setTemplatesOpen] = useState(false);
  return (
    <div className="ai-quick">
      <Fold label={t('editor.aiPanelTitle')}>
        <div className="ai-actions">
          {ACTIONS.map(({ key, run }) => (
            <Button key={key} size="sm" variant="secondary" disabled={disabled} title={t(`editor.${key}Tooltip`)} onClick={() => void run(env)}>
              {t(`editor.${key}`)}
            </Button>
          ))}
          {editor && (
            <>
              <Button size="sm" variant="secondary" disabled={disabled} onClick={() => setTemplatesOpen(true)}>
                {t('templateModal.openTemplates')}
              </Button>
              <Button size="sm" variant="ghost" onClick={() => saveSceneAsTemplate(env)}>
                {t('templateModal.saveAsTemplate')}
              </Button>
            </>
          )}
          {noKey && (
            <Button size="sm" variant="ghost" onClick={() => useAppStore.getState().ui.setPage('settings')}>
              {t('editor.aiSettings')}
            </Button>
          )}
        </div>
        {rewrite.open && (
          <input
            className="ai-rewrite-input"
            autoFocus
            placeholder={t('editor.rewriteInstruction')}
            value={rewrite.instruction}
            onChange={(e) => setPanel({ rewrite: { ...rewrite, instruction: e.target.value } })}
            onKeyDown={(e) => {
              if (e.key === 'Enter') void runRewrite(env);
              if (e.key === 'Escape') closeRewrite();
            }}
          />
        )}
        {templatesOpen && (
          <SceneTemplatesModal
            projectId={projectId}
            onClose={() => setTemplatesOpen(false)}
            onSelect={(template, mode) => void runSceneTemplate(env, template, mode)}
          />
        )}
      </Fold>
      <Fold label={t('editor.aiResultsLabel')}>
        <div className="ai-results__group">
          <div className="ai-results__label">{t('editor.aiFeedbackLabel')}</div>
          <ItemList items={results.feedback} loading={results.feedbackLoading} loadingText={t('common.loading')} env={env} />
        </div>
        <div className="ai-results__group">
          <div className="ai-results__label">{t('editor.aiConsistencyLabel')}</div>
          <ItemList items={results.consistency} loading={results.consistencyLoading} loadingText={t('editor.checkingCodex')} env={env} />
        </div>
        <div className="ai-results__group">
          <div className="ai-results__label">{t('editor.aiBrainstormLabel')}</div>
          {results.ideasLoading ? (
            <p className="ai-results__empty">{t('common.loading')}</p>
          ) : results.ideas.length === 0 ? (
            <p className="ai-results__empty">{t('editor.noFeedback')}</p>
          ) : (
            <ul className="ai-results__items">
              {distinctIdeas(results.ideas).map((idea) => (
                <li key={idea} className="ai-idea">
                  <button type="button" className="ai-idea__text" onClick={() => insertIdea(env, idea)}>
                    {idea}
                  </button>
                  <button type="button" className="ai-idea__remove" aria-label={t('editor.aiRemoveIdea')} title={t('editor.aiRemoveIdea')} onClick={() => removeIdea(idea)}>
                    ×
                  </button>
                </li>
              ))}
            </ul>
          )}
        </div>
      </Fold>
    </div>
  );
}
