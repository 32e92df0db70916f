import { useMemo, useState } from 'react';
import { Bar, BarChart, Cell, ResponsiveContainer, Tooltip, XAxis, YAxis } from 'recharts';
import type { WritingSession } from '@/data/functions/types';
import { useI18n } from '@/i18n';
import { chartBars, heatmapCells, type ChartBar } from '../model/chartSeries';
import { dailyTotals, wordsPerSession } from '../model/sessionTotals';
import { computeStreak } from '../model/streak';

type View = 'chart' | 'heatmap';

interface ActivityPanelProps {
  sessions: readonly WritingSession[];
  /** The clock; tests and the page pass one so the panel and its figures agree. */
  now?: Date;
}

function BarTooltip({ active, payload }: { active?: boolean; payload?: { payload: ChartBar }[] }) {
  if (!active || !payload?.length) return null;
  const bar = payload[0].payload;
  return <div className="qs-dash-chart-tip">{`${bar.date}: ${bar.total}`}</div>;
}

export function ActivityPanel({ sessions, now }: ActivityPanelProps) {
  const { t } = useI18n();
  const [view, setView] = useState<View>('chart');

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
            <ResponsiveContainer width="100%" height={120}>
              <BarChart data={figures.bars} margin={{ top: 0, right: 0, bottom: 0, left: 0 }} barCategoryGap={2}>
                <defs>
                  <linearGradient id="qs-dash-bar-fill" x1="0" y1="0" x2="0" y2="1">
                    <stop offset="0%" stopColor="var(--qs-gold2, #e8c36a)" />
                    <stop offset="100%" stopColor="var(--qs-gold, #d4a847)" />
                  </linearGradient>
                </defs>
                <XAxis dataKey="date" hide />
                <YAxis domain={[0, 100]} hide />
                <Tooltip content={<BarTooltip />} cursor={false} isAnimationActive={false} />
                <Bar dataKey="heightPercent" radius={[4, 4, 0, 0]} isAnimationActive={false}>
                  {figures.bars.map((bar) => (
                    <Cell key={bar.date} fill="url(#qs-dash-bar-fill)" fillOpacity={0.85} />
                  ))}
                </Bar>
              </BarChart>
            </ResponsiveContainer>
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
