// The smaller left tabs: acts, scene details and readability.
import { useState } from 'react';
import type { LocalScene } from '../../../data/functions/types';
import { useI18n } from '../../../i18n';
import { useAppStore } from '../../../shell/store';
import type { StructureActions } from '../structure/useStructureActions';
import { parseWordTarget } from '../structure/treeModel';
import type { Readability } from './readability';

export function ActsPanel({ actions, canEdit }: { actions: StructureActions; canEdit: boolean }) {
  const { t } = useI18n();
  const acts = useAppStore((s) => s.projects.acts);
  const [renaming, setRenaming] = useState<string | null>(null);
  const [adding, setAdding] = useState(false);
  const commitOnEnter = (e: React.KeyboardEvent<HTMLInputElement>) => {
    if (e.key === 'Enter') e.currentTarget.blur();
  };
  return (
    <div className="acts-panel">
      <ul>
        {acts.map((act) => (
          <li key={act.id}>
            {renaming === act.id ? (
              <input
                autoFocus
                defaultValue={act.label}
                onKeyDown={commitOnEnter}
                onBlur={(e) => {
                  actions.renameAct(act.id, e.currentTarget.value);
                  setRenaming(null);
                }}
              />
            ) : (
              <span title={t('editor.doubleClickRename')} onDoubleClick={() => canEdit && setRenaming(act.id)}>
                {act.label}
              </span>
            )}
            <button type="button" aria-label={t('editor.deleteAct')} disabled={!canEdit} onClick={() => void actions.deleteAct(act.id)}>
              ×
            </button>
          </li>
        ))}
      </ul>
      {adding ? (
        <input
          autoFocus
          placeholder={t('editor.actNamePlaceholder')}
          onKeyDown={commitOnEnter}
          onBlur={(e) => {
            void actions.addAct(e.currentTarget.value);
            setAdding(false);
          }}
        />
      ) : (
        <button type="button" disabled={!canEdit} onClick={() => setAdding(true)}>
          {t('editor.addAct')}
        </button>
      )}
    </div>
  );
}

const STATUSES = [
  ['idea', 'editor.statusIdea'],
  ['draft', 'editor.statusDraft'],
  ['revision', 'editor.statusRevision'],
  ['final', 'editor.statusFinal'],
] as const;

export function SceneDetailsPanel({ scene, actions, canEdit }: { scene: LocalScene | undefined; actions: StructureActions; canEdit: boolean }) {
  const { t } = useI18n();
  if (!scene) return null;
  return (
    <div className="scene-details">
      <label>
        {t('editor.wordTarget')}
        <input
          type="number"
          min={0}
          value={scene.wordTarget ?? ''}
          readOnly={!canEdit}
          onChange={(e) => actions.updateScene(scene.id, { wordTarget: parseWordTarget(e.target.value) })}
        />
      </label>
      <label>
        {t('editor.status')}
        <select value={scene.status || 'idea'} disabled={!canEdit} onChange={(e) => actions.updateScene(scene.id, { status: e.target.value })}>
          {STATUSES.map(([value, key]) => (
            <option key={value} value={value}>
              {t(key)}
            </option>
          ))}
        </select>
      </label>
      <label>
        {t('editor.pov')}
        <input value={scene.pov ?? ''} readOnly={!canEdit} onChange={(e) => actions.updateScene(scene.id, { pov: e.target.value })} />
      </label>
    </div>
  );
}

export function ReadabilityPanel({ figures }: { figures: Readability | null }) {
  const { t } = useI18n();
  if (!figures) return null;
  return (
    <ul className="readability-panel">
      <li>{t('editor.readingTime', { n: figures.readingTime })}</li>
      <li>{t('editor.avgSentence', { n: figures.avgSentence })}</li>
      <li>{t('editor.uniqueWords', { n: figures.uniqueRatio })}</li>
    </ul>
  );
}
