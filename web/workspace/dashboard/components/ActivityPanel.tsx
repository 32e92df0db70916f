import { lazy, Suspense, useEffect, useMemo, useState } from 'react';
import type { WritingSession } from '@/data/functions/types';
import { languageTag, useI18n } from '@/i18n';
import { afterNextPaint } from '@/platform/afterNextPaint';
import { chartBars, heatmapCells } from '../model/chartSeries';
import { dailyTotals, wordsPerSession } from '../model/sessionTotals';
import { computeStreak } from '../model/streak';
import { useNumberFormat } from '../hooks/useNumberFormat';

type View = 'chart' | 'heatmap';

const ActivityChart = lazy(() => import('./ActivityChart'));
let chartCodeAsked = false;

/**
 * Whether the chart may be built: its code (the chart library, the largest
 * the dashboard uses) is first asked for only after the panel has been
 * painted, so reading it never holds back the window's first picture.
 */
function useChartAllowed(): boolean {
  const [allowed, setAllowed] = useState(chartCodeAsked);
  useEffect(() => {
    if (allowed) return;
    return afterNextPaint(() => {
      chartCodeAsked = true;
      setAllowed(true);
    });
  }, [allowed]);
  return allowed;
}

/** The bars' strip; the chart's stand-in keeps the whole chart's height, so nothing below moves when it arrives. */
const CHART_HEIGHT = 120;
const CHART_BOX_HEIGHT = CHART_HEIGHT + 30;

const chartStandIn = <div aria-hidden="true" style={{ height: CHART_BOX_HEIGHT }} />;

interface ActivityPanelProps {
  sessions: readonly WritingSession[];
  /** The clock; tests and the page pass one so the panel and its figures agree. */
  now?: Date;
}

export function ActivityPanel({ sessions, now }: ActivityPanelProps) {
  const { locale, t } = useI18n();
  const formatNumber = useNumberFormat();
  const [view, setView] = useState<View>('chart');
  const chartAllowed = useChartAllowed();

  // Everything derives from the session list alone.
  const figures = useMemo(() => {
    const clock = now ?? new Date();
    const totals = dailyTotals(sessions);
    return {
      bars: chartBars(totals, clock),
      cells: heatmapCells(totals, clock),
      streak: computeStreak(sessions, clock),
      average: wordsPerSession(sessions),
    };
  }, [sessions, now]);

  return (
    <section className="qs-dash-activity">
      <header className="qs-dash-activity__head">
        <h3>{t('dashboard.writingStats')}</h3>
        <div className="qs-dash-switch" role="tablist">
          {(['chart', 'heatmap'] as const).map((key) => (
            <button
              key={key}
              type="button"
              role="tab"
              aria-selected={view === key}
              className={view === key ? 'is-active' : undefined}
              onClick={() => setView(key)}
            >
              {t(key === 'chart' ? 'dashboard.viewChart' : 'dashboard.viewHeatmap')}
            </button>
          ))}
        </div>
      </header>

      {view === 'chart' ? (
        <>
          <div className="qs-dash-bars" role="img" aria-label={t('dashboard.wordsDynamic')} data-bars={figures.bars.length}>
            <Suspense fallback={chartStandIn}>
              {chartAllowed ? (
                <ActivityChart bars={figures.bars} height={CHART_HEIGHT} languageTag={languageTag(locale)} formatNumber={formatNumber} />
              ) : (
                chartStandIn
              )}
            </Suspense>
          </div>
          <div className="qs-dash-figures">
            <div>
              <div className="qs-dash-figure" data-testid="dash-streak">{figures.streak}</div>
              <div className="qs-dash-figure-label">{t('dashboard.streak')}</div>
            </div>
            <div>
              <div className="qs-dash-figure" data-testid="dash-average">{figures.average}</div>
              <div className="qs-dash-figure-label">{t('dashboard.avgWordsSession')}</div>
            </div>
          </div>
        </>
      ) : (
        <div className="qs-dash-heatmap">
          <div className="qs-dash-heatmap__label">{t('dashboard.last12Weeks')}</div>
          <div className="qs-dash-heatmap__grid">
            {figures.cells.map((cell) => (
              <span
                key={cell.date}
                className={`qs-dash-heat-cell${cell.future ? ' is-future' : ''}`}
                style={{ opacity: cell.opacity }}
                title={`${cell.date}: ${cell.total}`}
              />
            ))}
          </div>
          <div className="qs-dash-heatmap__legend">
            <span>{t('dashboard.heatmapLess')}</span>
            {[0.15, 0.4, 0.65, 1].map((opacity) => (
              <span key={opacity} className="qs-dash-heat-swatch" style={{ opacity }} />
            ))}
            <span>{t('dashboard.heatmapMore')}</span>
          </div>
        </div>
      )}
    </section>
  );
}
