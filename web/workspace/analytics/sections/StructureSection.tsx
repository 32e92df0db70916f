// Scenes by status, and words by chapter as bars, by act, or as a table.
import { memo, useMemo, useState } from 'react';
import { useI18n } from '@/i18n';
import type { LocalChapter, LocalScene } from '@/data/functions/types';
import { BarsChart, type BarDatum } from '../charts/BarsChart';
import { COLOURS, type ColourName } from '../charts/colours';
import { readChapterChartView, writeChapterChartView, type ChapterChartView } from '../data/storedValues';
import { useElementWidth } from '../hooks/useElementWidth';
import { SCENE_STATUSES, statusCounts, wordsByAct, wordsByChapter, type SceneStatus } from '../model/structure';
import { NARROW_SECTION } from './ProductivitySection';
import { HiddenTable, Section } from './parts';

const STATUS_LOOK: Record<SceneStatus, { key: string; colour: ColourName }> = {
  idea: { key: 'analytics.statusIdea', colour: 'accent' },
  draft: { key: 'analytics.statusDraft', colour: 'gold' },
  revision: { key: 'analytics.statusRevision', colour: 'sage' },
  final: { key: 'analytics.statusFinal', colour: 'lime' },
};

const VIEWS: readonly [ChapterChartView, string][] = [
  ['bar', 'analytics.chartViewBar'],
  ['by-act', 'analytics.chartViewAct'],
  ['table', 'analytics.chartViewTable'],
];

/** Long books start on the act view: a bar per chapter stops being readable. */
export const MANY_CHAPTERS = 30;
const BAR_SLOT = 36;

export function defaultChapterView(chapterCount: number): ChapterChartView {
  return readChapterChartView() ?? (chapterCount > MANY_CHAPTERS ? 'by-act' : 'bar');
}

interface StructureSectionProps {
  chapters: readonly LocalChapter[];
  scenes: readonly LocalScene[];
  formatNumber: (n: number) => string;
}

export const StructureSection = memo(function StructureSection({ chapters, scenes, formatNumber }: StructureSectionProps) {
  const { t } = useI18n();
  const [ref, width] = useElementWidth<HTMLElement>();
  const [view, setView] = useState<ChapterChartView>(() => defaultChapterView(chapters.length));
  const [ascending, setAscending] = useState(false);
  const counts = useMemo(() => statusCounts(scenes), [scenes]);
  const byChapter = useMemo(() => wordsByChapter(chapters, scenes), [chapters, scenes]);
  const byAct = useMemo(() => wordsByAct(scenes), [scenes]);
  const narrow = width < NARROW_SECTION;

  const choose = (next: ChapterChartView) => {
    setView(next);
    writeChapterChartView(next);
  };
  const chapterBars: BarDatum[] = byChapter.map((c) => ({ label: t('analytics.chapterLabel', { n: c.position }), value: c.words, colour: 'gold' }));
  const actBars: BarDatum[] = byAct.map((a) => ({ label: t('analytics.actLabel', { n: a.act }), value: a.words, colour: 'sage' }));
  const sorted = [...byChapter].sort((a, b) => (ascending ? a.words - b.words : b.words - a.words));
  const describe = (bar: BarDatum) => `${bar.label}: ${formatNumber(bar.value)}`;

  return (
    <Section sectionRef={ref} className="analytics-structure" title={t('analytics.structureTitle')}>
      <div className="analytics-structure__status">
        <h3 className="analytics-subhead">{t('analytics.scenesByStatus')}</h3>
        <ul className="analytics-status-list">
          {SCENE_STATUSES.map((status) => (
            <li key={status} className="analytics-status" data-status={status}>
              <span className="analytics-status__label">{t(STATUS_LOOK[status].key)}</span>
              <span className="analytics-status__track">
                <span
                  className="analytics-status__bar"
                  style={{ width: `${scenes.length > 0 ? (100 * counts[status]) / scenes.length : 0}%`, background: COLOURS[STATUS_LOOK[status].colour] }}
                />
              </span>
              <span className="analytics-status__count">{counts[status]}</span>
            </li>
          ))}
        </ul>
      </div>
      <div className="analytics-structure__chapters">
        <div className="analytics-structure__chapters-head">
          <h3 className="analytics-subhead">{t('analytics.wordsByChapter')}</h3>
          {chapters.length > 0 ? (
            <div className="analytics-toggle" role="group" aria-label={t('analytics.wordsByChapter')}>
              {VIEWS.map(([id, key]) => (
                <button key={id} type="button" className={view === id ? 'is-active' : ''} aria-pressed={view === id} onClick={() => choose(id)}>
                  {t(key)}
                </button>
              ))}
            </div>
          ) : null}
        </div>
        {chapters.length === 0 ? <p className="analytics-empty">{t('analytics.noChapters')}</p> : null}
        {chapters.length > 0 && view === 'bar' ? (
          <div className="analytics-chart analytics-chart--scroll" data-chart="chapters">
            <BarsChart data={chapterBars} width={Math.max(width - 32, BAR_SLOT * chapterBars.length)} height={narrow ? 140 : 180} describe={describe} />
            <HiddenTable
              caption={t('analytics.wordsByChapter')}
              columns={[t('analytics.tableColChapter'), t('analytics.tableColWords')]}
              rows={byChapter.map((c) => [c.title || t('analytics.chapterLabel', { n: c.position }), formatNumber(c.words)])}
            />
          </div>
        ) : null}
        {chapters.length > 0 && view === 'by-act' ? (
          <div className="analytics-chart" data-chart="acts">
            <BarsChart data={actBars} width={Math.max(120, width - 32)} height={narrow ? 140 : 180} describe={describe} />
            <HiddenTable
              caption={t('analytics.chartViewAct')}
              columns={[t('analytics.tableColAct'), t('analytics.tableColWords')]}
              rows={actBars.map((bar) => [bar.label, formatNumber(bar.value)])}
            />
          </div>
        ) : null}
        {chapters.length > 0 && view === 'table' ? (
          <table className="analytics-table" data-chart="chapter-table">
            <thead>
              <tr>
                <th scope="col">{t('analytics.tableColChapter')}</th>
                <th scope="col" aria-sort={ascending ? 'ascending' : 'descending'}>
                  <button type="button" className="analytics-sort" onClick={() => setAscending((up) => !up)}>
                    {t('analytics.tableColWords')} {ascending ? '↑' : '↓'}
                  </button>
                </th>
              </tr>
            </thead>
            <tbody>
              {sorted.map((c) => (
                <tr key={c.id}>
                  <td>{c.title || t('analytics.chapterLabel', { n: c.position })}</td>
                  <td>{formatNumber(c.words)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        ) : null}
      </div>
    </Section>
  );
});
