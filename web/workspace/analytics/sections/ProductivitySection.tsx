// Average words per session on each weekday, Sunday first; weekends in sage.
import { memo, useMemo } from 'react';
import { useI18n } from '@/i18n';
import type { WritingSession } from '@/data/functions/types';
import { BarsChart, type BarDatum } from '../charts/BarsChart';
import { useElementWidth } from '../hooks/useElementWidth';
import { weekdayMeans } from '../model/structure';
import { HiddenTable, Section } from './parts';

const DAY_KEYS = ['dowSun', 'dowMon', 'dowTue', 'dowWed', 'dowThu', 'dowFri', 'dowSat'] as const;
/** Below this width the charts of a section are drawn lower. */
export const NARROW_SECTION = 480;

export const ProductivitySection = memo(function ProductivitySection({ sessions, formatNumber }: { sessions: readonly WritingSession[]; formatNumber: (n: number) => string }) {
  const { t } = useI18n();
  const [ref, width] = useElementWidth<HTMLElement>();
  const bars = useMemo<BarDatum[]>(
    () => weekdayMeans(sessions).map((value, day) => ({ label: t(`analytics.${DAY_KEYS[day]}`), value, colour: day === 0 || day === 6 ? 'sage' : 'gold' })),
    [sessions, t],
  );
  return (
    <Section sectionRef={ref} className="analytics-productivity" title={t('analytics.productivityTitle')} subtitle={t('analytics.productivitySubtitle')}>
      {sessions.length === 0 ? (
        <p className="analytics-empty">{t('analytics.noSessionData')}</p>
      ) : (
        <div className="analytics-chart" data-chart="weekdays">
          <BarsChart data={bars} width={Math.max(120, width - 32)} height={width < NARROW_SECTION ? 160 : 220} describe={(bar) => `${bar.label}: ${formatNumber(bar.value)}`} />
          <HiddenTable
            caption={t('analytics.productivitySubtitle')}
            columns={[t('analytics.tableColDay'), t('analytics.tableColAvgWords')]}
            rows={bars.map((bar) => [bar.label, formatNumber(bar.value)])}
          />
        </div>
      )}
    </Section>
  );
});
