// The Ctrl+K overlay: searches the active project's scenes, codex, canvas
// nodes and, on request, scene texts, and opens what the writer chooses.
import { useEffect, useMemo, useRef, useState, type KeyboardEvent as ReactKeyboardEvent } from 'react';
import { dbSearchSceneContent } from '../../data/functions';
import type { SearchHit } from '../../data/functions/types';
import { useI18n } from '../../i18n';
import { rememberLastCanvas, useAppStore } from '../store';
import { trapFocus } from '../frame/focusTrap';
import { Highlighted } from './Highlighted';
import { CODEX_BADGE_TONE, matchRecords, normaliseQuery, type SearchResult } from './matchRecords';
import { useSearchSources } from './useSearchSources';

export const CONTENT_SEARCH_DELAY_MS = 250;

export interface GlobalSearchOverlayProps {
  onClose(): void;
}

export function GlobalSearchOverlay({ onClose }: GlobalSearchOverlayProps) {
  const { t } = useI18n();
  const projectId = useAppStore((s) => s.projects.activeProjectId);
  const storeScenes = useAppStore((s) => s.projects.scenes);
  const storeChapters = useAppStore((s) => s.projects.chapters);
  const sources = useSearchSources(true, projectId);
  const [input, setInput] = useState('');
  const [inContent, setInContent] = useState(false);
  const [hits, setHits] = useState<SearchHit[]>([]);
  const [selected, setSelected] = useState(0);
  const inputRef = useRef<HTMLInputElement>(null);
  const dialogRef = useRef<HTMLDivElement>(null);
  const listRef = useRef<HTMLDivElement>(null);

  const query = normaliseQuery(input);
  const highlightText = input.trim();

  useEffect(() => inputRef.current?.focus(), []);

  useEffect(() => {
    setHits([]);
    if (!inContent || !query || !projectId) return;
    let live = true;
    const timer = setTimeout(() => {
      dbSearchSceneContent(projectId, input.trim()).then(
        (found) => live && setHits(found),
        () => live && setHits([]),
      );
    }, CONTENT_SEARCH_DELAY_MS);
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, [inContent, query, input, projectId]);

  const groups = useMemo(() => {
    const found = matchRecords(
      { scenes: storeScenes, chapters: sources.chapters ?? storeChapters, codex: sources.codex, canvasNodes: sources.canvasNodes },
      query,
    );
    const text: SearchResult[] = hits.map((h) => ({ kind: 'text', sceneId: h.sceneId, sceneTitle: h.sceneTitle, chapterTitle: h.chapterTitle, snippet: h.snippet }));
    return [
      { id: 'scenes', label: t('globalSearch.scenes'), items: found.scenes as SearchResult[] },
      { id: 'codex', label: t('globalSearch.codex'), items: found.codex as SearchResult[] },
      { id: 'canvas', label: t('globalSearch.canvasNodes'), items: found.canvas as SearchResult[] },
      { id: 'text', label: t('globalSearch.contentMatches'), items: text },
    ].filter((g) => g.items.length > 0);
  }, [storeScenes, storeChapters, sources, query, hits, t]);

  const flat = useMemo(() => groups.flatMap((g) => g.items), [groups]);

  useEffect(() => setSelected(0), [query]);

  useEffect(() => {
    listRef.current?.querySelector<HTMLElement>(`[data-result-index="${selected}"]`)?.scrollIntoView?.({ block: 'nearest' });
  }, [selected]);

  const choose = (result: SearchResult) => {
    const { ui, projects } = useAppStore.getState();
    if (result.kind === 'scene' || result.kind === 'text') {
      projects.setActiveScene(result.sceneId);
      ui.setPage('editor');
    } else if (result.kind === 'canvas') {
      if (projectId && result.canvasId) rememberLastCanvas(projectId, result.canvasId);
      ui.setPage('canvas');
    } else {
      ui.setPage('codex');
    }
    onClose();
  };

  const onKeyDown = (event: ReactKeyboardEvent) => {
    if (event.key === 'ArrowDown') {
      event.preventDefault();
      setSelected((i) => Math.min(i + 1, Math.max(flat.length - 1, 0)));
    } else if (event.key === 'ArrowUp') {
      event.preventDefault();
      setSelected((i) => Math.max(i - 1, 0));
    } else if (event.key === 'Enter') {
      const result = flat[selected];
      if (result) {
        event.preventDefault();
        choose(result);
      }
    } else if (event.key === 'Escape') {
      event.preventDefault();
      onClose();
    } else if (event.key === 'Tab') {
      trapFocus(event, dialogRef.current);
    }
  };

  let index = -1;
  return (
    <div className="qs-search-backdrop" onMouseDown={(e) => e.target === e.currentTarget && onClose()}>
      <div ref={dialogRef} className="qs-search" role="dialog" aria-modal="true" aria-label="Global search" onKeyDown={onKeyDown}>
        <div className="qs-search__bar">
          <input
            ref={inputRef}
            className="qs-search__input"
            type="text"
            value={input}
            placeholder={t('globalSearch.placeholder')}
            autoComplete="off"
            spellCheck={false}
            onChange={(e) => setInput(e.target.value)}
          />
          <button
            type="button"
            className={`qs-search__toggle${inContent ? ' is-on' : ''}`}
            aria-pressed={inContent}
            title={t('globalSearch.searchInContent')}
            onClick={() => setInContent((on) => !on)}
          >
            {t('globalSearch.inContent')}
          </button>
          <button type="button" className="qs-search__esc" onClick={onClose}>
            Esc
          </button>
        </div>
        <div ref={listRef} className="qs-search__results" role="listbox" aria-label="Global search">
          {!query && <p className="qs-search__hint">{t('globalSearch.hint')}</p>}
          {query && flat.length === 0 && <p className="qs-search__empty">{t('globalSearch.noResults')}</p>}
          {groups.map((group) => (
            <section key={group.id} className="qs-search__group" data-group={group.id}>
              <h3 className="qs-search__group-title">{group.label}</h3>
              {group.items.map((result) => {
                index += 1;
                const at = index;
                return (
                  <div
                    key={`${group.id}:${at}`}
                    role="option"
                    aria-selected={at === selected}
                    data-result-index={at}
                    className={`qs-search__item${at === selected ? ' is-selected' : ''}`}
                    onMouseMove={() => setSelected(at)}
                    onClick={() => choose(result)}
                  >
                    <ResultBody result={result} query={highlightText} />
                  </div>
                );
              })}
            </section>
          ))}
        </div>
      </div>
    </div>
  );
}

function ResultBody({ result, query }: { result: SearchResult; query: string }) {
  switch (result.kind) {
    case 'scene':
      return (
        <>
          <span className="qs-search__title">
            <Highlighted text={result.title} query={query} />
          </span>
          {result.chapterTitle && <span className="qs-search__meta">{result.chapterTitle}</span>}
        </>
      );
    case 'codex':
      return (
        <>
          <span className="qs-search__emoji">{result.emoji}</span>
          <span className="qs-search__title">
            <Highlighted text={result.name} query={query} />
          </span>
          <span className={`qs-search__badge qs-search__badge--${CODEX_BADGE_TONE[result.type] ?? 'plain'}`}>{result.type}</span>
        </>
      );
    case 'canvas':
      return (
        <span className="qs-search__title">
          <Highlighted text={result.label} query={query} />
        </span>
      );
    case 'text':
      return (
        <>
          <span className="qs-search__title">
            <Highlighted text={result.sceneTitle} query={query} />
          </span>
          {result.chapterTitle && <span className="qs-search__meta">{result.chapterTitle}</span>}
          <span className="qs-search__snippet">
            <Highlighted text={result.snippet} query={query} />
          </span>
        </>
      );
  }
}
