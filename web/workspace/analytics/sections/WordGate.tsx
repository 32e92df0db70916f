// Shown until the project holds 100 words: a blurred outline of the page under
// a note of how far the writer has come.
import { useI18n } from '@/i18n';
import { EmptyState } from '@/ui/kit/EmptyState';

export function WordGate({ count, formatNumber }: { count: number; formatNumber: (n: number) => string }) {
  const { t } = useI18n();
  return (
    <div className="analytics-word-gate">
      <div className="analytics-word-gate-blur" aria-hidden="true">
        <div className="analytics-word-gate-head" />
        <div className="analytics-word-gate-grid">
          {[0, 1, 2, 3].map((i) => (
            <div key={i} className="analytics-word-gate-card-sm" />
          ))}
        </div>
        <div className="analytics-word-gate-card-md" />
        <div className="analytics-word-gate-card-lg" />
      </div>
      <div className="analytics-word-gate-overlay">
        <EmptyState title={t('analytics.gateTitle')} body={t('analytics.gateBody', { n: formatNumber(count) })} />
      </div>
    </div>
  );
}
