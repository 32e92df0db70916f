import type { DashboardStats } from '@/data/functions/types';
import { useI18n } from '@/i18n';
import { useNumberFormat } from '../hooks/useNumberFormat';

export function DeltaBadge({ text }: { text: string }) {
  const tone = text.startsWith('+') ? 'up' : text.startsWith('-') ? 'down' : 'meta';
  const prefix = tone === 'up' ? '▲ ' : tone === 'down' ? '▼ ' : '';
  return (
    <span className={`delta-badge ${tone}`} aria-label={text}>
      {prefix}
      {text}
    </span>
  );
}

export function StatsGrid({ stats }: { stats: DashboardStats | null | undefined }) {
  const { t } = useI18n();
  const format = useNumberFormat();
  const deltas = stats?.deltas ?? { words: '', sessions: '', codex: '', ai: '' };
  const cards = [
    { label: t('dashboard.totalWords'), value: format(stats?.totalWords ?? 0), delta: deltas.words },
    { label: t('dashboard.sessions'), value: String(stats?.sessions ?? 0), delta: deltas.sessions },
    { label: t('dashboard.codexEntries'), value: String(stats?.codexEntries ?? 0), delta: deltas.codex },
    { label: t('dashboard.aiRequests'), value: String(stats?.aiRequests ?? 0), delta: deltas.ai },
  ];
  return (
    <section className="stats-grid qs-dash-stats">
      {cards.map((card) => (
        <article className="stat-card" key={card.label}>
          <div className="stat-label">{card.label}</div>
          <div className="stat-value">{card.value}</div>
          <DeltaBadge text={card.delta} />
        </article>
      ))}
    </section>
  );
}
