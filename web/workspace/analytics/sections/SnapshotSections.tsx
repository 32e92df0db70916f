// The stored style snapshots: their evolution, the last two compared, the
// history with deletion, and the newest snapshot of every project side by side.
import { memo, useState } from 'react';
import { useI18n } from '@/i18n';
import type { FingerprintSnapshot, LocalProject } from '@/data/functions/types';
import { Button } from '@/ui/kit/Button';
import { COLOURS } from '../charts/colours';
import { StyleEvolutionChart } from '../charts/StyleEvolutionChart';
import { FINGERPRINTS_KEPT } from '@/data/functions';
import { useElementWidth } from '../hooks/useElementWidth';
import { compareSnapshots, formatDifference, readableSnapshots, type MetricChange, type ParsedSnapshot } from '../model/fingerprint';
import { HiddenTable, Section } from './parts';

type FormatDate = (iso: string) => string;

const CHANGE_LABELS: Record<MetricChange['metric'], string> = {
  ttr: 'analytics.vocabDiversityPct',
  avgSentenceLen: 'analytics.avgSentLen',
  sentenceLenCV: 'analytics.sentVarietyPct',
  exclamations: 'analytics.exclamationsPer1k',
  questions: 'analytics.questionsPer1k',
  emDashes: 'analytics.emDashesPer1k',
};

/** Only a change of vocabulary diversity is good or bad news. */
function changeColour(change: MetricChange): string | undefined {
  if (change.metric !== 'ttr' || change.difference === 0) return undefined;
  return change.difference > 0 ? COLOURS.sage : COLOURS.rust;
}

export const StyleEvolution = memo(function StyleEvolution({ snapshots, formatDate }: { snapshots: readonly ParsedSnapshot[]; formatDate: FormatDate }) {
  const { t } = useI18n();
  const [ref, width] = useElementWidth<HTMLElement>();
  const oldestFirst = [...snapshots].sort((a, b) => a.snapshot.capturedAt.localeCompare(b.snapshot.capturedAt));
  const rows = oldestFirst.map(({ snapshot, metrics }) => ({
    label: formatDate(snapshot.capturedAt),
    ttr: metrics.ttr,
    avgSentenceLen: metrics.avgSentenceLen,
    sentenceLenCV: metrics.sentenceLenCV,
  }));
  const names = { ttr: t('analytics.vocabDiversityPct'), avgSentenceLen: t('analytics.avgSentLen'), sentenceLenCV: t('analytics.sentVarietyPct') };
  const [older, newer] = oldestFirst.slice(-2);
  return (
    <Section sectionRef={ref} className="analytics-evolution" title={t('analytics.styleEvolution')} subtitle={`${snapshots.length} ${t('analytics.snapshotsCount')}`}>
      <div className="analytics-chart" data-chart="evolution">
        <StyleEvolutionChart rows={rows} width={Math.max(120, width - 32)} names={names} />
        <HiddenTable
          caption={t('analytics.styleEvolution')}
          columns={[t('analytics.tableColSnapshot'), names.ttr, names.avgSentenceLen, names.sentenceLenCV]}
          rows={rows.map((row) => [row.label, row.ttr, row.avgSentenceLen, row.sentenceLenCV])}
        />
      </div>
      <h3 className="analytics-subhead">
        {t('analytics.snapshotComparison')}{' '}
        <span className="analytics-muted">
          {formatDate(older.snapshot.capturedAt)} → {formatDate(newer.snapshot.capturedAt)}
        </span>
      </h3>
      <ul className="analytics-comparison">
        {compareSnapshots(older.metrics, newer.metrics).map((change) => (
          <li key={change.metric} data-metric={change.metric}>
            <span className="analytics-comparison__label">{t(CHANGE_LABELS[change.metric])}</span>
            <span className="analytics-comparison__value">{change.newer}</span>
            <span className="analytics-comparison__change" style={{ color: changeColour(change) }}>
              {formatDifference(change.difference)}
            </span>
          </li>
        ))}
      </ul>
    </Section>
  );
});

interface HistoryProps {
  snapshots: readonly ParsedSnapshot[];
  formatDate: FormatDate;
  onDelete: (id: number) => void;
}

export const SnapshotHistory = memo(function SnapshotHistory({ snapshots, formatDate, onDelete }: HistoryProps) {
  const { t } = useI18n();
  const [confirming, setConfirming] = useState<number | null>(null);
  return (
    <Section
      className="analytics-history"
      title={t('analytics.snapshotHistory')}
      subtitle={`${snapshots.length} / ${FINGERPRINTS_KEPT} ${t('analytics.max')}`}
    >
      <ul className="analytics-history__list">
        {snapshots.map(({ snapshot, metrics }) => (
          <li key={snapshot.id} className="analytics-history__row">
            <span className="analytics-history__date">{formatDate(snapshot.capturedAt)}</span>
            <span className="analytics-history__summary">
              {t('analytics.snapshotSummary', { ttr: metrics.ttr, sentLen: metrics.avgSentenceLen, variety: metrics.sentenceLenCV })}
            </span>
            {confirming === snapshot.id ? (
              <span className="analytics-history__confirm">
                <Button size="xs" variant="danger" onClick={() => onDelete(snapshot.id)}>
                  {t('analytics.snapshotDeleteConfirm')}
                </Button>
                <Button size="xs" variant="ghost" onClick={() => setConfirming(null)}>
                  {t('common.cancel')}
                </Button>
              </span>
            ) : (
              <button type="button" className="analytics-history__delete" title={t('analytics.snapshotDelete')} aria-label={t('analytics.snapshotDelete')} onClick={() => setConfirming(snapshot.id)}>
                ×
              </button>
            )}
          </li>
        ))}
      </ul>
    </Section>
  );
});

interface CrossProjectProps {
  projects: readonly LocalProject[];
  latest: Record<string, FingerprintSnapshot | null>;
  activeProjectId: string;
  formatDate: FormatDate;
}

/** The projects that have a readable snapshot, in the project list's order. */
export function crossProjectRows(projects: readonly LocalProject[], latest: Record<string, FingerprintSnapshot | null>) {
  return projects.flatMap((project) => {
    const snapshot = latest[project.id];
    const [parsed] = snapshot ? readableSnapshots([snapshot]) : [];
    return parsed ? [{ project, ...parsed }] : [];
  });
}

export const CrossProjectComparison = memo(function CrossProjectComparison({ projects, latest, activeProjectId, formatDate }: CrossProjectProps) {
  const { t } = useI18n();
  const rows = crossProjectRows(projects, latest);
  if (rows.length < 2) return null;
  return (
    <Section className="analytics-cross" title={t('analytics.crossProjectComparison')} subtitle={t('analytics.latestSnapshotPerProject')}>
      <div className="analytics-table-wrap">
        <table className="analytics-table">
          <thead>
            <tr>
              <th scope="col">{t('analytics.colProject')}</th>
              <th scope="col">{t('analytics.colVocab')}</th>
              <th scope="col">{t('analytics.colSentLen')}</th>
              <th scope="col">{t('analytics.colVariety')}</th>
              <th scope="col">{t('analytics.exclamationsPer1k')}</th>
              <th scope="col">{t('analytics.questionsPer1k')}</th>
              <th scope="col">{t('analytics.emDashesPer1k')}</th>
              <th scope="col">{t('analytics.colCaptured')}</th>
            </tr>
          </thead>
          <tbody>
            {rows.map(({ project, snapshot, metrics }) => (
              <tr key={project.id} className={project.id === activeProjectId ? 'is-active' : undefined} aria-current={project.id === activeProjectId ? 'true' : undefined}>
                <td className="analytics-cross__project">
                  {project.emoji ? <span className="analytics-cross__emoji">{project.emoji}</span> : null}
                  {project.title}
                </td>
                <td>{metrics.ttr}%</td>
                <td>
                  {metrics.avgSentenceLen}
                  {t('analytics.wSuffix')}
                </td>
                <td>{metrics.sentenceLenCV}%</td>
                <td>{metrics.exclamations}</td>
                <td>{metrics.questions}</td>
                <td>{metrics.emDashes}</td>
                <td>{formatDate(snapshot.capturedAt)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </Section>
  );
});
