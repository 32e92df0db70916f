// The Codex page: the project's story bible as a grid or a list, filtered by
// type and search, one entry at a time (or several as tabs) in the detail
// panel, and the two analyses over the manuscript.
import { useCallback, useDeferredValue, useEffect, useMemo, useRef, useState } from 'react';
import {
  dbCreateCodexCustomType,
  dbDeleteCodexCustomType,
  type CodexEntryFields,
  type LocalCodexCustomType,
  type LocalCodexEntry,
} from '../../data/functions';
import { useI18n } from '../../i18n';
import { useViewport } from '../../shell/frame/useViewport';
import { useAppStore } from '../../shell/store';
import { EmptyState } from '../../ui/kit/EmptyState';
import { VoiceReportPanel, WorldScanPanel } from './components/AnalysisPanels';
import { DetailPanel } from './components/DetailPanel';
import { EntryEditor } from './components/EntryEditor';
import type { EntryEditing } from './components/entryEditing';
import { EntryGrid } from './components/EntryGrid';
import { EntryList } from './components/EntryList';
import { ExpandedView, isPhoneSized } from './components/ExpandedView';
import { NewEntryDialog } from './components/NewEntryDialog';
import { TypeColumn } from './components/TypeColumn';
import { createEntry, storeEntryFields, type NewEntryDraft } from './data/codexStore';
import { suggestEntityType, voiceCheckRequest } from './analysis/aiRequests';
import type { ScanType } from './analysis/scanTypes';
import type { VoiceProfile } from './analysis/voiceProfile';
import { streamVoiceCheck, streamWorldBuildSuggest } from '../ai/prompts';
import { useAiAnswers } from './hooks/useAiAnswers';
import { useAnalyses } from './hooks/useAnalyses';
import { useCodexList } from './hooks/useCodexList';
import { useEditQueue } from './hooks/useEditQueue';
import { useViewMode } from './hooks/useViewMode';
import { ALL_TYPES } from './model/codexTypes';
import { moveEntry, writeStoredOrder } from './model/entryOrder';
import { filterCounts, filterEntries } from './model/filtering';
import { PANEL_DEFAULT_WIDTH, type Offset } from './model/panelGeometry';
import { closePanel, closeTab, keepShown, NO_TABS, selectEntry, type Tabs } from './model/tabs';
import './codex.css';

const NARROW_WIDTH = 960;
const NO_OFFSET: Offset = { x: 0, y: 0 };

function patchEntry(entries: LocalCodexEntry[], id: string, fields: CodexEntryFields): LocalCodexEntry[] {
  return entries.map((entry) => (entry.id === id ? { ...entry, ...fields } : entry));
}

export function Codex({ embeddedInDetached = false }: { embeddedInDetached?: boolean }) {
  const { t } = useI18n();
  const projectId = useAppStore((s) => s.projects.activeProjectId);
  const shown = useAppStore((s) => s.ui.currentPage === 'codex') || embeddedInDetached;
  const pushToast = useAppStore((s) => s.ui.pushToast);
  const viewport = useViewport();
  const narrow = viewport.width < NARROW_WIDTH;

  const entriesRef = useRef<LocalCodexEntry[]>([]);
  const saveFailed = useCallback(() => pushToast({ tone: 'error', title: t('codex.saveFailed') }), [pushToast, t]);
  const queue = useEditQueue(entriesRef, projectId, shown, saveFailed);
  const codexList = useCodexList(projectId, shown, entriesRef, () => queue.flush());
  const analyses = useAnalyses(projectId, entriesRef);
  const { answers: aiAnswers, ask: askAi } = useAiAnswers(projectId);
  const projectTitle = useAppStore((s) => s.projects.projects.find((project) => project.id === projectId)?.title);
  const { entries, setEntries, customTypes, setCustomTypes } = codexList;

  const [view, setView] = useViewMode();
  const [filter, setFilter] = useState(ALL_TYPES);
  const [search, setSearch] = useState('');
  const [tabs, setTabs] = useState<Tabs>(NO_TABS);
  const [expandedId, setExpandedId] = useState<string | null>(null);
  const [form, setForm] = useState<{ open: boolean; type: string }>({ open: false, type: 'character' });
  const [typesOpen, setTypesOpen] = useState(false);
  const [panelWidth, setPanelWidth] = useState(PANEL_DEFAULT_WIDTH);
  const [offset, setOffset] = useState<Offset>(NO_OFFSET);

  useEffect(() => {
    setTabs(NO_TABS);
    setExpandedId(null);
    setOffset(NO_OFFSET);
  }, [projectId]);

  // The cards, rows and counts follow the list a moment later than the field
  // being typed in: re-rendering hundreds of cards never holds up a key.
  const listed = useDeferredValue(entries);
  const filtered = useMemo(() => filterEntries(listed, filter, search), [listed, filter, search]);
  const counts = useMemo(() => filterCounts(listed, customTypes), [listed, customTypes]);
  useEffect(() => setTabs((current) => keepShown(current, filtered.map((entry) => entry.id))), [filtered]);
  useEffect(() => {
    if (tabs.openIds.length === 0) setOffset(NO_OFFSET);
  }, [tabs.openIds.length]);

  const edit: EntryEditing = useMemo(
    () => ({
      typed(id, fields) {
        setEntries((current) => patchEntry(current, id, fields));
        queue.changed(id, Object.keys(fields) as (keyof CodexEntryFields)[]);
      },
      left(id) {
        void queue.commit(id);
      },
      set(id, fields) {
        setEntries((current) => patchEntry(current, id, fields));
        const entry = entriesRef.current.find((candidate) => candidate.id === id);
        if (entry) void storeEntryFields(entry, fields).then((ok) => ok || saveFailed());
      },
      shown(id, fields) {
        setEntries((current) => patchEntry(current, id, fields));
      },
    }),
    [queue, setEntries, saveFailed],
  );

  const select = useCallback(
    (id: string, addTab: boolean) => {
      setTabs((current) => selectEntry(current, id, addTab));
      if (narrow) setExpandedId(id);
    },
    [narrow],
  );

  const chooseFilter = useCallback((id: string) => {
    setFilter(id);
    setTypesOpen(false);
  }, []);

  const openTag = (tag: string) => {
    const target = entries.find((entry) => entry.name === tag);
    if (!target) return;
    setFilter(ALL_TYPES);
    if (!filterEntries([target], ALL_TYPES, search).length) setSearch('');
    select(target.id, false);
  };

  const editInEditor = (id: string) => {
    void queue.flush();
    const ui = useAppStore.getState().ui;
    ui.setPendingCodexEntryId(id);
    setExpandedId(null);
    ui.setPage('editor');
  };

  const create = async (draft: NewEntryDraft): Promise<boolean> => {
    if (!projectId) return false;
    try {
      const entry = await createEntry(projectId, draft);
      setEntries((current) => [entry, ...current]);
      setTabs({ selectedId: entry.id, openIds: [entry.id] });
      pushToast({ tone: 'success', title: t('codex.entryCreated'), description: entry.name });
      return true;
    } catch {
      saveFailed();
      return false;
    }
  };

  const undoDelete = async (id: string) => {
    const entry = await queue.undoDelete(id);
    if (!entry) return;
    setEntries((current) => (current.some((e) => e.id === id) ? current : [...current, entry].sort((a, b) => a.name.localeCompare(b.name))));
    setTabs((current) => selectEntry(current, id, true));
  };

  const deleteEntry = (entry: LocalCodexEntry) => {
    queue.scheduleDelete(entry);
    setEntries((current) => current.filter((e) => e.id !== entry.id));
    setTabs((current) => closeTab(current, entry.id));
    setExpandedId((current) => (current === entry.id ? null : current));
    pushToast({ tone: 'info', title: t('codex.entryDeletedNamed', { name: entry.name }), action: { label: t('common.undo'), onClick: () => void undoDelete(entry.id) } });
  };

  const addType = useCallback(
    (label: string) => {
      if (!projectId) return;
      void dbCreateCodexCustomType(projectId, label).then((type) => setCustomTypes((current) => [...current, type]));
    },
    [projectId, setCustomTypes],
  );

  const deleteType = useCallback(
    (type: LocalCodexCustomType) => {
      if (entriesRef.current.some((entry) => entry.type === type.label)) {
        pushToast({ tone: 'error', title: t('codex.customTypeInUse', { name: type.label }) });
        return;
      }
      void dbDeleteCodexCustomType(type.id).then(() => {
        setCustomTypes((current) => current.filter((candidate) => candidate.id !== type.id));
        setFilter((current) => (current === type.label ? ALL_TYPES : current));
      });
    },
    [pushToast, t, setCustomTypes],
  );

  const move = useCallback(
    (movedId: string, overId: string) => {
      if (!projectId) return;
      setEntries((current) => {
        const next = moveEntry(current, movedId, overId);
        writeStoredOrder(projectId, next.map((entry) => entry.id));
        return next;
      });
    },
    [projectId, setEntries],
  );
  const storeFromRow = useCallback((id: string, fields: CodexEntryFields) => edit.set(id, fields), [edit]);

  const selected = entries.find((entry) => entry.id === tabs.selectedId) ?? null;
  const tabEntries = tabs.openIds.map((id) => entries.find((entry) => entry.id === id)).filter((entry): entry is LocalCodexEntry => !!entry);
  const expanded = entries.find((entry) => entry.id === expandedId) ?? null;

  const voiceLines = analyses.voice.result?.lines;
  const askVoiceCheck = useCallback(
    (entryId: string, profile: VoiceProfile) => {
      const request = voiceCheckRequest(profile, voiceLines ?? []);
      void askAi(`voice:${entryId}`, (stream) => streamVoiceCheck({ ...request, ...stream }));
    },
    [askAi, voiceLines],
  );
  const { contextFor } = analyses;
  const askSuggestion = useCallback(
    (surface: string, type: ScanType) => {
      const request = { entityName: surface, entityType: suggestEntityType(type), projectTitle: projectTitle || 'the project', prompt: contextFor(surface) };
      void askAi(`suggest:${surface}`, (stream) => streamWorldBuildSuggest({ ...request, ...stream }));
    },
    [askAi, contextFor, projectTitle],
  );
  const suggestions = useMemo(
    () => Object.fromEntries(Object.entries(aiAnswers).flatMap(([key, answer]) => (key.startsWith('suggest:') ? [[key.slice('suggest:'.length), answer]] : []))),
    [aiAnswers],
  );

  const analysisFor = (entry: LocalCodexEntry) => (
    <>
      {entry.type === 'character' && (
        <VoiceReportPanel
          entry={entry}
          state={analyses.voice}
          onRun={analyses.runVoice}
          onToggle={analyses.toggleVoice}
          voiceCheck={aiAnswers[`voice:${entry.id}`]}
          onVoiceCheck={(profile) => askVoiceCheck(entry.id, profile)}
        />
      )}
      <WorldScanPanel
        entry={entry}
        state={analyses.world}
        onRun={analyses.runWorld}
        onToggle={analyses.toggleWorld}
        suggestions={suggestions}
        onSuggest={askSuggestion}
      />
    </>
  );

  let content;
  if (!codexList.loaded && entries.length === 0) content = null;
  else if (entries.length === 0) {
    content = (
      <EmptyState
        title={t('codex.emptyTitle')}
        body={t('codex.emptyBody')}
        primaryCta={{ label: t('codex.addCharacter'), onClick: () => setForm({ open: true, type: 'character' }) }}
      />
    );
  } else if (filtered.length === 0) {
    content = (
      <EmptyState
        title={t('codex.noResultsTitle')}
        body={t('codex.noResultsBody')}
        primaryCta={search ? { label: t('codex.clearSearch'), onClick: () => setSearch('') } : undefined}
      />
    );
  } else if (view === 'list') {
    content = <EntryList entries={filtered} selectedId={tabs.selectedId} customTypes={customTypes} onSelect={select} onStore={storeFromRow} onMove={move} />;
  } else {
    content = <EntryGrid entries={filtered} selectedId={tabs.selectedId} onSelect={select} />;
  }

  return (
    <div className={`codex-page${narrow ? ' is-narrow' : ''}`} data-view={view} data-embedded={embeddedInDetached || undefined}>
      <div className={`codex-types-wrap${typesOpen ? ' is-open' : ''}`}>
        <TypeColumn filter={filter} counts={counts} customTypes={customTypes} onFilter={chooseFilter} onAddType={addType} onDeleteType={deleteType} />
      </div>
      {narrow && typesOpen && <div className="codex-types-overlay" onClick={() => setTypesOpen(false)} />}
      <div className="codex-main">
        <div className="codex-top">
          {narrow && (
            <button type="button" className="qs-btn qs-btn--secondary qs-btn--sm codex-types-toggle" aria-expanded={typesOpen} onClick={() => setTypesOpen((open) => !open)}>
              ☰ {t('codex.typeLabel')}
            </button>
          )}
          <div className="codex-search">
            <span className="codex-search__icon" aria-hidden="true">
              🔍
            </span>
            <input className="codex-input codex-search__input" type="search" aria-label={t('common.search')} placeholder={t('codex.searchPlaceholder')} value={search} onChange={(event) => setSearch(event.target.value)} />
            {search && (
              <button type="button" className="codex-icon-btn codex-search__clear" aria-label={t('codex.clearSearch')} title={t('codex.clearSearch')} onClick={() => setSearch('')}>
                ×
              </button>
            )}
          </div>
          <div className="codex-view-switch" role="group" aria-label={t('codex.viewMode')}>
            <button type="button" aria-pressed={view === 'grid'} className={view === 'grid' ? 'is-active' : ''} onClick={() => setView('grid')}>
              ▦ {t('codex.viewGrid')}
            </button>
            <button type="button" aria-pressed={view === 'list'} className={view === 'list' ? 'is-active' : ''} onClick={() => setView('list')}>
              ≡ {t('codex.viewList')}
            </button>
          </div>
          <button type="button" className="qs-btn qs-btn--primary qs-btn--sm" onClick={() => setForm({ open: true, type: 'character' })}>
            {t('codex.addEntry')}
          </button>
        </div>
        <div
          className={`codex-content${selected ? ' has-detail' : ''}`}
          // Until the writer resizes the panel, its width follows the window (see the style sheet).
          style={panelWidth === PANEL_DEFAULT_WIDTH ? undefined : { ['--codex-detail-width' as string]: `${panelWidth}px` }}
        >
          <div className="codex-entries">{content}</div>
          {selected && (
            <DetailPanel
              tabs={tabEntries}
              selectedId={selected.id}
              width={panelWidth}
              offset={offset}
              onWidth={setPanelWidth}
              onOffset={setOffset}
              onSelectTab={(id) => setTabs((current) => ({ ...current, selectedId: id }))}
              onCloseTab={(id) => setTabs((current) => closeTab(current, id))}
              onClose={() => setTabs(closePanel)}
              onEditInEditor={() => editInEditor(selected.id)}
              onExpand={() => setExpandedId(selected.id)}
            >
              <EntryEditor key={selected.id} entry={selected} customTypes={customTypes} edit={edit} onDelete={() => deleteEntry(selected)} onTagClick={openTag} analyses={analysisFor(selected)} />
            </DetailPanel>
          )}
        </div>
      </div>
      <NewEntryDialog open={form.open} initialType={form.type} customTypes={customTypes} onCreate={create} onClose={() => setForm((current) => ({ ...current, open: false }))} />
      {expanded && (
        <ExpandedView
          entry={expanded}
          customTypes={customTypes}
          edit={edit}
          phone={isPhoneSized(viewport.width, viewport.height)}
          onTagClick={(tag) => {
            setExpandedId(null);
            openTag(tag);
          }}
          onEditInEditor={() => editInEditor(expanded.id)}
          onClose={() => {
            void queue.commit(expanded.id);
            setExpandedId(null);
          }}
        />
      )}
    </div>
  );
}
