// The "Scene Templates" dialog: browse and filter the built-in and the
// writer's own templates, preview one, and hand it on with a generation mode.
import { useEffect, useMemo, useRef, useState } from 'react';
import { useI18n } from '../../i18n';
import { useAppStore } from '../../shell/store';
import { Button, ConfirmModal, Modal, useConfirm } from '../../ui/kit';
import { TEMPLATE_GENRES, moodKey, type SceneTemplate, type TemplateAct } from './sceneTemplates';
import { allSceneTemplates, filterSceneTemplates, removeCustomTemplate } from './templateLibrary';
import './templates.css';

export const GENERATION_MODES = ['scaffold', 'outline', 'full-draft'] as const;
export type GenerationMode = (typeof GENERATION_MODES)[number];

const MODE_KEYS: Readonly<Record<GenerationMode, string>> = {
  scaffold: 'templateModal.modeScaffold',
  outline: 'templateModal.modeOutline',
  'full-draft': 'templateModal.modeFullDraft',
};

const GENRE_KEYS: Readonly<Record<string, string>> = {
  all: 'templateModal.genreAll',
  general: 'templateModal.genreGeneral',
  fantasy: 'templateModal.genreFantasy',
  romance: 'templateModal.genreRomance',
  mystery: 'templateModal.genreMystery',
  thriller: 'templateModal.genreThriller',
  horror: 'templateModal.genreHorror',
  'sci-fi': 'templateModal.genreSciFi',
  literary: 'templateModal.genreLiterary',
};

const ACT_CHOICES: readonly [string, string][] = [
  ['all', 'templateModal.actAll'],
  ['1', 'templateModal.act1'],
  ['2', 'templateModal.act2'],
  ['3', 'templateModal.act3'],
  ['any', 'templateModal.actAny'],
];

export interface SceneTemplatesModalProps {
  onClose(): void;
  onSelect(template: SceneTemplate, mode: GenerationMode): void;
  projectId: string | null;
}

function MoodDot({ mood }: { mood: string }) {
  return <span className="qs-template-mood-dot" data-mood={moodKey(mood)} aria-hidden="true" />;
}

export function SceneTemplatesModal({ onClose, onSelect }: SceneTemplatesModalProps) {
  const { t } = useI18n();
  const { confirm, modalProps } = useConfirm();
  const [templates, setTemplates] = useState(allSceneTemplates);
  const [query, setQuery] = useState('');
  const [genre, setGenre] = useState('all');
  const [act, setAct] = useState('all');
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [mode, setMode] = useState<GenerationMode>('scaffold');
  const searchRef = useRef<HTMLInputElement | null>(null);

  useEffect(() => {
    // After the dialog has taken focus itself.
    const frame = requestAnimationFrame(() => searchRef.current?.focus());
    return () => cancelAnimationFrame(frame);
  }, []);

  const shown = useMemo(
    () => filterSceneTemplates(templates, {
      genre: genre === 'all' ? undefined : genre,
      act: act === 'all' ? undefined : (act as TemplateAct),
      query: query.trim() || undefined,
    }),
    [templates, genre, act, query],
  );
  const selected = templates.find((template) => template.id === selectedId) ?? null;

  const actLine = (template: SceneTemplate) =>
    `${template.act === 'any' ? t('templateModal.anyAct') : `${t('templateModal.metaAct')} ${template.act}`} · ${template.mood} · ${template.wordRange[0]}–${template.wordRange[1]}w`;

  const remove = async (template: SceneTemplate) => {
    const sure = await confirm({
      title: t('templateModal.removeConfirmTitle'),
      body: t('templateModal.removeConfirmBody', { title: template.title }),
      confirmLabel: t('templateModal.removeTemplate'),
      danger: true,
    });
    if (!sure) return;
    try {
      removeCustomTemplate(template.id);
    } catch {
      useAppStore.getState().ui.pushToast({ tone: 'error', title: t('templateModal.removeFailed') });
      return;
    }
    setTemplates(allSceneTemplates());
    setSelectedId(null);
    useAppStore.getState().ui.pushToast({ tone: 'success', title: t('templateModal.removed'), description: template.title });
  };

  const meta: [string, string][] = selected
    ? [
        ['templateModal.metaBeat', selected.beat],
        ['templateModal.metaPov', selected.pov],
        ['templateModal.metaMood', selected.mood],
        ['templateModal.metaWordRange', `${selected.wordRange[0]}–${selected.wordRange[1]}`],
        ['templateModal.metaGenres', selected.genre.join(', ')],
        ['templateModal.metaAct', selected.act],
      ]
    : [];

  return (
    <Modal isOpen onClose={onClose} title={t('templateModal.title')} className="qs-templates-modal">
      <div className="qs-templates-filters">
        <input
          ref={searchRef}
          className="qs-templates-search"
          type="search"
          value={query}
          placeholder={t('templateModal.searchPlaceholder')}
          aria-label={t('templateModal.searchPlaceholder')}
          onChange={(event) => setQuery(event.target.value)}
        />
        <select aria-label={t('templateModal.genreFilterLabel')} value={genre} onChange={(event) => setGenre(event.target.value)}>
          {['all', ...TEMPLATE_GENRES].map((value) => (
            <option key={value} value={value}>
              {t(GENRE_KEYS[value])}
            </option>
          ))}
        </select>
        <select aria-label={t('templateModal.actFilterLabel')} value={act} onChange={(event) => setAct(event.target.value)}>
          {ACT_CHOICES.map(([value, key]) => (
            <option key={value} value={value}>
              {t(key)}
            </option>
          ))}
        </select>
        <span className="qs-templates-count" aria-live="polite">
          {t(shown.length === 1 ? 'templateModal.templateCount_one' : 'templateModal.templateCount_other', { count: shown.length })}
        </span>
      </div>
      <div className="qs-templates-body">
        <div className="qs-templates-list" role="listbox" aria-label={t('templateModal.title')}>
          {shown.length === 0 && <p className="qs-templates-empty">{t('templateModal.noMatch')}</p>}
          {shown.map((template) => (
            <button
              key={template.id}
              type="button"
              role="option"
              aria-selected={template.id === selectedId}
              className={`qs-templates-item${template.id === selectedId ? ' is-selected' : ''}`}
              onClick={() => setSelectedId(template.id)}
            >
              <span className="qs-templates-item__title">
                <MoodDot mood={template.mood} />
                {template.title}
                {template.isCustom && <span className="qs-templates-badge">{t('templateModal.customBadge')}</span>}
              </span>
              <span className="qs-templates-item__line">{actLine(template)}</span>
            </button>
          ))}
        </div>
        <div className="qs-templates-preview">
          {!selected ? (
            <p className="qs-templates-empty">{t('templateModal.emptyPrompt')}</p>
          ) : (
            <>
              <h3 className="qs-templates-preview__title">
                <MoodDot mood={selected.mood} />
                {selected.title}
                {selected.tags.slice(0, 4).map((tag) => (
                  <span key={tag} className="qs-templates-tag">
                    {tag}
                  </span>
                ))}
              </h3>
              <p>{selected.summary}</p>
              <dl className="qs-templates-meta">
                {meta.map(([key, value]) => (
                  <div key={key}>
                    <dt>{t(key)}: </dt>
                    <dd>{value}</dd>
                  </div>
                ))}
              </dl>
              <h4>{t('templateModal.sampleOpenerLabel')}</h4>
              <blockquote>{selected.sampleOpener}</blockquote>
              <h4>{t('templateModal.sceneOutcomeLabel')}</h4>
              <p>{selected.outcome}</p>
              <h4>{t('templateModal.promptGuidanceLabel')}</h4>
              <ul>
                {selected.promptFragments.map((fragment) => (
                  <li key={fragment}>{fragment}</li>
                ))}
              </ul>
              <h4>{t('templateModal.generationModeLabel')}</h4>
              <div className="qs-templates-modes" role="group" aria-label={t('templateModal.generationModeLabel')}>
                {GENERATION_MODES.map((value) => (
                  <Button key={value} size="sm" variant={value === mode ? 'secondary' : 'ghost'} aria-pressed={value === mode} onClick={() => setMode(value)}>
                    {t(MODE_KEYS[value])}
                  </Button>
                ))}
              </div>
              <div className="qs-templates-actions">
                {selected.isCustom && (
                  <Button variant="ghost" onClick={() => void remove(selected)}>
                    {t('templateModal.removeTemplate')}
                  </Button>
                )}
                <Button
                  variant="primary"
                  onClick={() => {
                    onClose();
                    onSelect(selected, mode);
                  }}
                >
                  {t('templateModal.useTemplate')}
                </Button>
              </div>
            </>
          )}
        </div>
      </div>
      <ConfirmModal {...modalProps} />
    </Modal>
  );
}
