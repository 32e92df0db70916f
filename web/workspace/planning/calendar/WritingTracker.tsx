import { useEffect, useMemo, useState } from 'react';
import { useI18n } from '@/i18n';
import { dbGetWritingSessions } from '../data/planningData';
import { goalFill, trackerFigures, type SessionDay } from '../model/tracker';

interface WritingTrackerProps {
  projectId: string;
  dailyGoal: number;
  languageTag: string;
}

export function WritingTracker({ projectId, dailyGoal, languageTag }: WritingTrackerProps) {
  const { t } = useI18n();
  const [sessions, setSessions] = useState<SessionDay[]>([]);
  useEffect(() => {
    let live = true;
    setSessions([]);
    void dbGetWritingSessions(projectId).then((list) => {
      if (live) setSessions(list);
    });
    return () => {
      live = false;
    };
  }, [projectId]);
  const figures = useMemo(() => trackerFigures(sessions), [sessions]);
  const grouped = useMemo(() => new Intl.NumberFormat(languageTag), [languageTag]);
  const fill = goalFill(figures.today, dailyGoal);
  const stats = [
    { key: 'streak', label: t('planning.trackerStreak'), value: String(figures.streak) },
    { key: 'today', label: t('planning.trackerToday'), value: grouped.format(figures.today) },
    { key: 'month', label: t('planning.trackerMonth'), value: grouped.format(figures.month) },
    { key: 'days', label: t('planning.trackerDays'), value: String(figures.daysWritten) },
  ];
  return (
    <section className="cal-tracker">
      <dl className="cal-tracker__stats">
        {stats.map((stat) => (
          <div key={stat.key} className="cal-tracker__stat" data-stat={stat.key}>
            <dt>{stat.label}</dt>
            <dd>{stat.value}</dd>
          </div>
        ))}
      </dl>
      {fill !== null ? (
        <div className="cal-tracker__goal">
          <div className="cal-tracker__bar" role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={Math.round(fill * 100)}>
            <span style={{ width: `${fill * 100}%` }} />
          </div>
          <span className="cal-tracker__goal-text">
            {`${grouped.format(figures.today)} / ${grouped.format(dailyGoal)} ${t('planning.words')}`}
          </span>
        </div>
      ) : null}
    </section>
  );
}
