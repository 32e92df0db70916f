// The composite grade, its parts, and its trend over the last eight weeks.
import { memo } from 'react';
import { Info } from 'lucide-react';
import { useI18n } from '@/i18n';
import { TrendChart } from '../charts/TrendChart';
import { useElementWidth } from '../hooks/useElementWidth';
import type { LexicalQuality } from '../model/lexical';
import type { Scoreboard, TrendPoint } from '../model/scoreboard';
import { HiddenTable, Meter, Section } from './parts';

interface ScoreboardSectionProps {
  board: Scoreboard | null;
  lexical: LexicalQuality | null;
  trend: readonly TrendPoint[];
}

export const ScoreboardSection = memo(function ScoreboardSection({ board, lexical, trend }: ScoreboardSectionProps) {
  const { t } = useI18n();
  const [ref, width] = useElementWidth<HTMLElement>();
  const vocabularyLines = lexical
    ? [
        `${t('analytics.subMetricTTR')}: ${lexical.ttr}%`,
        `${t('analytics.subMetricWordRepetition')}: ${lexical.wordRepetitionScore}%`,
        `${t('analytics.subMetricNgramRepetition')}: ${lexical.ngramRepetitionScore}%`,
        `${t('analytics.subMetricVariety')}: ${lexical.sentenceVarietyScore}%`,
      ].join('\n')
    : undefined;
  return (
    <Section sectionRef={ref} className="analytics-scoreboard" title={t('analytics.scoreboardTitle')} subtitle={t('analytics.scoreboardSubtitle')}>
      {!board ? (
        <p className="analytics-empty">{t('analytics.readabilityLoading')}</p>
      ) : (
        <>
          <div className="analytics-score">
            <span className="analytics-score__grade" data-grade={board.grade}>
              {board.grade}
            </span>
            <span className="analytics-score__value" title={t('analytics.scoreTooltip', { score: board.score })}>
              {board.score}
              <span className="analytics-score__max">/100</span>
            </span>
            <span className="analytics-info" role="img" tabIndex={0} aria-label={t('analytics.scoreboardDisclaimer')} title={t('analytics.scoreboardDisclaimer')}>
              <Info size={16} aria-hidden="true" />
            </span>
          </div>
          <div className="analytics-meters">
            <Meter label={t('analytics.scoreCompletion')} value={board.completion} goal="high" />
            <Meter label={t('analytics.scorePacing')} value={board.pacing} goal="high" />
            <Meter label={t('analytics.metricLexicalQuality')} value={board.lexicalQuality} goal="high" title={vocabularyLines} />
            <Meter label={t('analytics.metricConsistencyInformational')} value={board.consistency} title={t('analytics.metricConsistencyInformationalDesc')} />
          </div>
          <div className="analytics-trend">
            <h3 className="analytics-subhead">
              {t('analytics.scoreTrendTitle')} <span className="analytics-muted">{t('analytics.scoreTrendSubtitle')}</span>
            </h3>
            {trend.length < 2 ? (
              <p className="analytics-empty">{t('analytics.scoreTrendEmpty')}</p>
            ) : (
              <div className="analytics-chart" data-chart="trend">
                <TrendChart points={trend} width={Math.max(120, width - 32)} />
                <HiddenTable
                  caption={t('analytics.scoreTrendTitle')}
                  columns={[t('analytics.tableColDate'), t('analytics.tableColScore'), t('analytics.tableColGrade')]}
                  rows={trend.map((point) => [point.label, point.score, point.grade])}
                />
              </div>
            )}
          </div>
        </>
      )}
    </Section>
  );
});
