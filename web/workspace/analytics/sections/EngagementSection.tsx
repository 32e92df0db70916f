// The tension curve across the scenes, with pacing, cliffhangers and advice.
import { memo } from 'react';
import { useI18n } from '@/i18n';
import { EngagementChart } from '../charts/EngagementChart';
import { useElementWidth } from '../hooks/useElementWidth';
import type { EngagementPoint, Recommendation } from '../model/engagement';
import { HiddenTable, Section } from './parts';

interface EngagementSectionProps {
  /** Null while the scenes' endings are still being read. */
  points: readonly EngagementPoint[] | null;
  recommendations: readonly Recommendation[];
  formatNumber: (n: number) => string;
}

export const EngagementSection = memo(function EngagementSection({ points, recommendations, formatNumber }: EngagementSectionProps) {
  const { t } = useI18n();
  const [ref, width] = useElementWidth<HTMLElement>();
  const names = { tension: t('analytics.engagementTension'), pacing: t('analytics.engagementPacing'), ofAvgLength: t('analytics.ofAvgLength') };
  const message = (r: Recommendation) =>
    t(`analytics.${r.message}`, Object.fromEntries(Object.entries(r.values).map(([name, value]) => [name, typeof value === 'number' ? formatNumber(value) : value])));
  let body;
  if (!points) body = <p className="analytics-empty">{t('analytics.readabilityLoading')}</p>;
  else if (points.length === 0) body = <p className="analytics-empty">{t('analytics.engagementEmpty')}</p>;
  else {
    body = (
      <>
        <div className="analytics-chart" data-chart="engagement">
          <EngagementChart points={points} width={Math.max(120, width - 32)} names={names} />
          <HiddenTable
            caption={t('analytics.engagementSubtitle')}
            columns={[t('analytics.tableColScene'), names.tension, names.pacing, t('analytics.engagementCliffhanger')]}
            rows={points.map((p) => [p.label, `${p.tension}/100`, `${p.pacing}%`, p.cliffhanger ? t('common.yes') : t('common.no')])}
          />
        </div>
        <ul className="analytics-legend" aria-hidden="true">
          <li className="analytics-legend__cliffhanger">{t('analytics.engagementCliffhanger')}</li>
          <li className="analytics-legend__tension">{names.tension}</li>
          <li className="analytics-legend__pacing">{t('analytics.engagementPacingLegend')}</li>
        </ul>
        {recommendations.length > 0 ? (
          <div className="analytics-recommendations">
            <h3 className="analytics-subhead">{t('analytics.recommendations')}</h3>
            <ul>
              {recommendations.map((r, index) => (
                <li key={`${r.key}-${index}`} data-key={r.key}>
                  {message(r)}
                </li>
              ))}
            </ul>
          </div>
        ) : null}
      </>
    );
  }
  return (
    <Section sectionRef={ref} className="analytics-engagement" title={t('analytics.engagementTitle')} subtitle={t('analytics.engagementSubtitle')}>
      {body}
    </Section>
  );
});
