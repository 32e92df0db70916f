// The analytics page: the active project's figures, its prose analysed, its
// style over time and beside the writer's other projects.
import { isValidElement, useCallback, useMemo, useState, type Key, type ReactElement, type ReactNode } from 'react';
import { resolveCloudProjectId } from '@/account';
import { appEvents } from '@/data/events';
import { dbGetSceneTextMapForProject } from '@/data/functions';
import { languageTag, useI18n } from '@/i18n';
import { logger } from '@/platform/logger';
import { useViewport } from '@/shell/frame/useViewport';
import { accessCaps, useAppStore } from '@/shell/store';
import { Button } from '@/ui/kit/Button';
import { reportFailureNotice, reportNotice, saveReport } from './data/exportReport';
import { useAnalyticsProject } from './data/useAnalyticsProject';
import { useSectionsInTurns } from './hooks/useSectionsInTurns';
import { useStagedReveal } from './hooks/useStagedReveal';
import { useSnapshots } from './data/useSnapshots';
import type { Recommendation } from './model/engagement';
import { readableSnapshots } from './model/fingerprint';
import { charOffsetOfWord, placeOfWord } from './model/jump';
import { analysedFigures, recordFigures, reportFigures } from './model/pageFigures';
import { scenePlainText } from './model/plainText';
import { buildReport } from './model/report';
import type { TopPhrase } from './model/repetition';
import type { TrendPoint } from './model/scoreboard';
import { WORD_GATE } from './model/structure';
import { CollabStatsPanel } from './sections/CollabStatsPanel';
import { EngagementSection } from './sections/EngagementSection';
import { FigureCards } from './sections/FigureCards';
import { FingerprintSection } from './sections/FingerprintSection';
import { ProductivitySection } from './sections/ProductivitySection';
import { ReadabilitySection } from './sections/ReadabilitySection';
import { RepetitionSection } from './sections/RepetitionSection';
import { ScoreboardSection } from './sections/ScoreboardSection';
import { CrossProjectComparison, SnapshotHistory, StyleEvolution } from './sections/SnapshotSections';
import { StructureSection } from './sections/StructureSection';
import { WordGate } from './sections/WordGate';
import './analytics.css';

// Stable empty lists: a section given the same props is not drawn again.
const NO_PHRASES: TopPhrase[] = [];
const NO_TREND: TrendPoint[] = [];
const NO_RECOMMENDATIONS: Recommendation[] = [];

export function Analytics() {
  const { t, locale } = useI18n();
  const projectId = useAppStore((s) => s.projects.activeProjectId);
  const shown = useAppStore((s) => s.ui.currentPage === 'analytics');
  const projects = useAppStore((s) => s.projects.projects);
  const phone = useViewport().isPhoneScreen;
  const managesAccess = accessCaps(useAppStore((s) => s.collab.myAccess)).managesAccess;
  const syncState = useAppStore((s) => (projectId ? s.sync.projectSyncStates[projectId] : undefined));
  // Read again when the project or its sync state changes: a project gains its cloud id when it is first synchronised.
  const cloudProjectId = useMemo(() => (projectId ? resolveCloudProjectId(projectId) : null), [projectId, syncState]);
  const tag = languageTag(locale);
  const formatNumber = useMemo(() => {
    const format = new Intl.NumberFormat(tag);
    return (n: number) => format.format(n);
  }, [tag]);
  const formatDate = useMemo(() => {
    const format = new Intl.DateTimeFormat(tag, { dateStyle: 'medium' });
    return (iso: string) => {
      const date = new Date(iso);
      return Number.isNaN(date.getTime()) ? iso : format.format(date);
    };
  }, [tag]);

  const { inputs, analysis, analysing, lexicalLog } = useAnalyticsProject(projectId, shown);
  const projectIds = useMemo(() => projects.map((p) => p.id), [projects]);
  const snapshots = useSnapshots(projectId, projectIds);
  const records = useMemo(() => (inputs ? recordFigures(inputs) : null), [inputs]);
  const analysed = useMemo(() => (inputs && analysis ? analysedFigures(inputs, analysis, lexicalLog, new Date()) : null), [inputs, analysis, lexicalLog]);
  const readable = useMemo(() => readableSnapshots(snapshots.list), [snapshots.list]);

  const toast = useCallback((tone: 'success' | 'error', title: string) => useAppStore.getState().ui.pushToast({ tone, title }), []);

  const jump = useCallback(
    async (firstOffset: number) => {
      if (!analysis || !projectId) return;
      const place = placeOfWord(analysis.qualifying, firstOffset);
      if (!place) return;
      const texts = await dbGetSceneTextMapForProject(projectId);
      const charOffset = charOffsetOfWord(scenePlainText(texts[place.sceneId]), place.wordIndex);
      // The editor stays mounted behind this page; it opens the scene while the page switches.
      appEvents.emit('editor:jumpTo', { sceneId: place.sceneId, charOffset });
      useAppStore.getState().ui.setPage('editor');
    },
    [analysis, projectId],
  );

  const [exporting, setExporting] = useState(false);
  const exportReport = async () => {
    if (!records || !inputs || exporting) return;
    const text = buildReport(reportFigures(records, inputs.sessions.length, analysis), t, formatNumber);
    const { pushToast } = useAppStore.getState().ui;
    setExporting(true);
    try {
      pushToast(reportNotice(await saveReport(text), t));
    } catch (error) {
      logger.warn('[analytics] the report was not exported', 'analytics', { error: String(error) });
      pushToast(reportFailureNotice(error, text, t));
    } finally {
      setExporting(false);
    }
  };

  const fingerprint = analysis?.fingerprint ?? null;
  const phrases = analysis?.topPhrases ?? NO_PHRASES;
  const { captureSnapshot, deleteSnapshot } = snapshots;
  const capture = useMemo(
    () =>
      fingerprint && phrases.length > 0
        ? () =>
            void captureSnapshot(fingerprint, phrases).then((stored) => {
              if (!stored) toast('error', t('analytics.snapshotFailed'));
            })
        : null,
    [fingerprint, phrases, captureSnapshot, toast, t],
  );
  const removeSnapshot = useCallback(
    (id: number) =>
      void deleteSnapshot(id).then((deleted) => {
        if (!deleted) toast('error', t('analytics.snapshotDeleteFailed'));
      }),
    [deleteSnapshot, toast, t],
  );
  const onJump = useCallback((offset: number) => void jump(offset), [jump]);
  const trend = analysed?.trend ?? NO_TREND;

  if (!projectId) {
    return (
      <div className="analytics analytics--welcome">
        <div className="analytics-welcome">
          <h1 className="analytics-welcome__title">{t('analytics.title')}</h1>
          <p>{t('analytics.noProject')}</p>
          <Button variant="primary" onClick={() => useAppStore.getState().ui.setPage('dashboard')}>
            {t('analytics.goToDashboard')}
          </Button>
        </div>
      </div>
    );
  }
  if (!inputs || !records) return <div className="analytics" aria-busy="true" />;
  if (records.gate < WORD_GATE) {
    return (
      <div className="analytics">
        <WordGate count={records.gate} formatNumber={formatNumber} />
      </div>
    );
  }

  const sections: ReactNode[] = [
    <StageRow key="columns" className="analytics-columns">
      <ProductivitySection key="productivity" sessions={inputs.sessions} formatNumber={formatNumber} />
      <StructureSection key="structure" chapters={inputs.chapters} scenes={inputs.scenes} formatNumber={formatNumber} />
    </StageRow>,
    <ScoreboardSection key="scoreboard" board={analysed?.board ?? null} lexical={analysis?.lexical ?? null} trend={trend} />,
    <FingerprintSection key="fingerprint" phrases={phrases} metrics={fingerprint} capture={snapshots.capture} onCapture={capture} />,
    readable.length >= 2 ? <StyleEvolution key="evolution" snapshots={readable} formatDate={formatDate} /> : null,
    readable.length > 0 ? <SnapshotHistory key="history" snapshots={readable} formatDate={formatDate} onDelete={removeSnapshot} /> : null,
    <CrossProjectComparison key="cross" projects={projects} latest={snapshots.latestPerProject} activeProjectId={projectId} formatDate={formatDate} />,
    <RepetitionSection key="repetition" analysis={analysis} phone={phone} onJump={onJump} />,
    <EngagementSection key="engagement" points={analysed?.points ?? null} recommendations={analysed?.recommendations ?? NO_RECOMMENDATIONS} formatNumber={formatNumber} />,
    <ReadabilitySection key="readability" readability={analysis?.readability ?? null} analysing={analysing} totalWords={records.totals.words} />,
  ];

  return (
    <div className="analytics" data-analysing={analysing ? 'true' : undefined}>
      <header className="analytics-head">
        <div>
          <h1 className="analytics-head__title">{t('analytics.title')}</h1>
          <p className="analytics-head__subtitle">{t('analytics.subtitle')}</p>
        </div>
        <Button size="sm" variant="secondary" disabled={analysing || exporting} onClick={() => void exportReport()}>
          {t('analytics.exportReport')}
        </Button>
      </header>
      <FigureCards totals={records.totals} completion={records.completion} formatNumber={formatNumber} />
      {cloudProjectId && managesAccess ? <CollabStatsPanel cloudProjectId={cloudProjectId} formatNumber={formatNumber} /> : null}
      <StagedSections key={projectId} shown={shown}>
        {sections}
      </StagedSections>
    </div>
  );
}

/** Sections side by side in one row (`className`), each still put on screen in a frame of its own. */
function StageRow(_: { className: string; children: ReactElement[] }): null {
  return null;
}

/** A piece of the page: one section, or a row of them; each section is a stage of its own. */
interface Block {
  key: Key;
  rowClass?: string;
  sections: ReactElement[];
}

function blocksOf(pieces: ReactElement[]): Block[] {
  return pieces.map((piece, index) => {
    const key = piece.key ?? index;
    if (piece.type !== StageRow) return { key, sections: [piece] };
    const { className, children } = piece.props as { className: string; children: ReactElement[] };
    return { key, rowClass: className, sections: children };
  });
}

/**
 * The sections after the figure cards, put on screen one per frame each time
 * the page is shown: the cards appear at once, and no single task builds or
 * lays out every chart of the page. A section whose turn has not come is
 * kept, hidden; one never built is not rendered. A row is shown from its
 * first section's turn, the others in it following a frame each. Changed
 * figures, too, reach the sections one a turn.
 */
function StagedSections({ children, shown }: { children: ReactNode[]; shown: boolean }) {
  const blocks = blocksOf(children.filter(isValidElement));
  const current = useSectionsInTurns(blocks.flatMap((block) => block.sections));
  const total = blocks.reduce((sum, block) => sum + block.sections.length, 0);
  const { built, revealed } = useStagedReveal(total, shown);
  let next = 0;
  return (
    <>
      {blocks.map((block) => {
        const first = next;
        next += block.sections.length;
        if (first >= built) return null;
        const content = block.rowClass ? (
          <div className={block.rowClass}>
            {current.slice(first, Math.min(built, next)).map((section, at) => (
              <div key={section.key ?? at} className="analytics-stage analytics-stage--cell" hidden={first + at >= revealed}>
                {section}
              </div>
            ))}
          </div>
        ) : (
          current[first]
        );
        return (
          <div key={block.key} className="analytics-stage" hidden={first >= revealed}>
            {content}
          </div>
        );
      })}
    </>
  );
}

export default Analytics;
