// Who contributed to a cloud project: each member's share of its live edits,
// as the account's server counts them.
import { useEffect, useState } from 'react';
import { fetchCollabStats, type CollabMemberStats } from '@/account';
import { useI18n } from '@/i18n';
import { logger } from '@/platform/logger';
import { Section } from './parts';

type Loaded = { members: CollabMemberStats[] } | { failed: true } | null;

/** The e-mail, else the start of the user id. */
export function memberName(member: CollabMemberStats): string {
  return member.email || member.userId.slice(0, 8);
}

export function CollabStatsPanel({ cloudProjectId, formatNumber }: { cloudProjectId: string; formatNumber: (n: number) => string }) {
  const { t } = useI18n();
  const [loaded, setLoaded] = useState<{ id: string; stats: Loaded }>({ id: cloudProjectId, stats: null });
  useEffect(() => {
    let live = true;
    fetchCollabStats(cloudProjectId).then(
      (stats) => live && setLoaded({ id: cloudProjectId, stats: { members: Array.isArray(stats?.members) ? stats.members : [] } }),
      (error: unknown) => {
        logger.warn('[analytics] member stats did not load', 'analytics', { error: String(error) });
        if (live) setLoaded({ id: cloudProjectId, stats: { failed: true } });
      },
    );
    return () => {
      live = false;
    };
  }, [cloudProjectId]);
  const stats = loaded.id === cloudProjectId ? loaded.stats : null;
  let body = null;
  if (stats && 'failed' in stats) body = <p className="analytics-empty" role="status">{t('analytics.collabStatsError')}</p>;
  else if (stats && stats.members.length === 0) body = <p className="analytics-empty">{t('analytics.collabStatsEmpty')}</p>;
  else if (stats) {
    body = (
      <ul className="analytics-collab__list">
        {stats.members.map((member) => (
          <li key={member.userId} className="analytics-collab__row">
            <span className="analytics-collab__name">{memberName(member)}</span>
            <span className="analytics-muted">{t('analytics.collabStatsBytes', { n: formatNumber(member.updateBytes) })}</span>
          </li>
        ))}
      </ul>
    );
  }
  return (
    <Section className="analytics-collab" title={t('analytics.collabStatsTitle')} subtitle={t('analytics.collabStatsHint')}>
      <div aria-busy={stats === null || undefined}>{body}</div>
    </Section>
  );
}
