// The six figures at the head of the page.
import { useI18n } from '@/i18n';
import type { Totals } from '../model/structure';

export function FigureCards({ totals, completion, formatNumber }: { totals: Totals; completion: number; formatNumber: (n: number) => string }) {
  const { t } = useI18n();
  const cards: [string, string][] = [
    ['analytics.totalWords', formatNumber(totals.words)],
    ['analytics.totalScenes', formatNumber(totals.scenes)],
    ['analytics.totalChapters', formatNumber(totals.chapters)],
    ['analytics.completionRate', `${completion}%`],
    ['analytics.avgWordsScene', formatNumber(totals.avgWordsPerScene)],
    ['analytics.writingTime', `${formatNumber(totals.writingMinutes)} ${t('analytics.writingTimeUnit')}`],
  ];
  return (
    <div className="stats-grid six">
      {cards.map(([label, value]) => (
        <div key={label} className="stat-card">
          <div className="stat-label">{t(label)}</div>
          <div className="stat-value">{value}</div>
        </div>
      ))}
    </div>
  );
}
