// The phone analytics: totals, readability, pacing, habits and style of the
// active project, and a short report to export.
import '../screens.css';
import { useEffect, useState } from 'react';
import { dbGetAllSceneTextsForProject, dbGetWritingSessions } from '../../../data/functions';
import type { WritingSession } from '../../../data/functions/types';
import { saveTextWithDialog } from '../../../platform/saveFile';
import { BigButton, Card, Eyebrow, ProgressLine, ProgressRing, ScreenHeader, ScrollArea } from '../../../shell/phone/blocks';
import type { PhoneScreenProps } from '../../../shell/phone/screenProps';
import { useAppStore } from '../../../shell/store';
import { Chip } from '../../../ui/kit';
import { scenePlainText } from '../../analytics/model/plainText';
import { easeLabel, type ReadabilityResult } from '../../analytics/model/readability';
import { analyticsReport, hoursOf, phoneFigures, proseStyle } from '../model/analyticsFigures';
import { chapterGroups } from '../model/scenes';
import { useMobileText } from '../useMobileText';
import { useProjectStructure } from '../useProjectStructure';

type Section = 'overview' | 'pacing' | 'habits' | 'style';

export default function AnalyticsScreen({ go, toast }: PhoneScreenProps) {
  const m = useMobileText();
  useProjectStructure();
  const project = useAppStore((s) => s.projects.projects.find((p) => p.id === s.projects.activeProjectId));
  const chapters = useAppStore((s) => s.projects.chapters);
  const scenes = useAppStore((s) => s.projects.scenes);
  const [section, setSection] = useState<Section>('overview');
  const [style, setStyle] = useState<ReadabilityResult | null>(null);
  const [sessions, setSessions] = useState<WritingSession[] | null>(null);
  const projectId = project?.id ?? null;
  useEffect(() => {
    if (!projectId) return;
    let live = true;
    Promise.all([dbGetAllSceneTextsForProject(projectId), dbGetWritingSessions(projectId)]).then(
      ([texts, list]) => {
        if (!live) return;
        setStyle(proseStyle(texts.map(scenePlainText)));
        setSessions(list);
      },
      () => {
        if (!live) return;
        setStyle(null);
        setSessions(null);
      },
    );
    return () => {
      live = false;
    };
  }, [projectId, scenes.length]);

  const ordered = chapterGroups(chapters, scenes).flatMap((g) => g.scenes);
  const f = phoneFigures(ordered, sessions, style);
  const completion = f.scenes > 0 ? f.final / f.scenes : 0;

  const exportReport = async () => {
    try {
      const outcome = await saveTextWithDialog(analyticsReport(f), 'analytics-report.md', ['md'], { mimeType: 'text/markdown' });
      if (outcome.status !== 'cancelled') toast(m('anExportDone'));
    } catch (error) {
      toast(`Export failed: ${error instanceof Error ? error.message : String(error)}`);
    }
  };

  const max = Math.max(1, ...ordered.map((s) => s.wordCount || 0));
  const points = ordered.map((s, i) => ({ x: ordered.length === 1 ? 140 : (i / Math.max(1, ordered.length - 1)) * 280, y: 110 - ((s.wordCount || 0) / max) * 95 }));

  return (
    <>
      <ScreenHeader eyebrow={project?.title} title={m('anTitle')} onBack={() => go('more')} backLabel={m('back')} />
      <div className="qs-mob-chips qs-hscroll" style={{ padding: '0 18px 10px' }}>
        {(['overview', 'pacing', 'habits', 'style'] as const).map((s) => <Chip key={s} active={s === section} onClick={() => setSection(s)}>{m(`anTab${s[0].toUpperCase()}${s.slice(1)}`)}</Chip>)}
      </div>
      <ScrollArea>
        {section === 'overview' ? (
          <>
            <Card>
              <Eyebrow>{m('anTotalWords')}</Eyebrow>
              <div className="qs-mob-an-total" data-testid="mobile-analytics-total">{f.totalWords.toLocaleString()}</div>
              <div className="qs-mob-muted">{m('anScenesLine', { scenes: f.scenes, final: f.final })}</div>
            </Card>
            <Card style={{ marginTop: 10 }}>
              <Eyebrow>{m('anReadability')}</Eyebrow>
              {f.style ? (
                <div className="qs-mob-hub-row">
                  <ProgressRing value={f.style.fleschReadingEase / 100}><strong>{f.style.fleschReadingEase}</strong></ProgressRing>
                  <span>{easeLabel(f.style.fleschReadingEase)}</span>
                </div>
              ) : <p className="qs-mob-muted">{m('anNoProseYet')}</p>}
            </Card>
            <Card style={{ marginTop: 10 }}>
              <Eyebrow>{m('anCompletion')}</Eyebrow>
              <div className="qs-mob-db-figure">{`${Math.round(completion * 100)}%`}</div>
              <ProgressLine value={completion} />
              <div className="qs-mob-muted">{m('anScenesMarkedFinal')}</div>
            </Card>
            <div className="qs-mob-db-stats" style={{ marginTop: 10 }}>
              <Card pad={12}><div className="qs-mob-db-figure">{`${f.sessions ? Math.round(f.totalWords / f.sessions) : 0}${m('anUnitWords')}`}</div><div className="qs-mob-muted">{m('anAvgPerSession')}</div></Card>
              <Card pad={12}><div className="qs-mob-db-figure">{f.sessions}</div><div className="qs-mob-muted">{m('anSessions')}</div></Card>
              <Card pad={12}><div className="qs-mob-db-figure">{`${hoursOf(f.minutes)}${m('anUnitHours')}`}</div><div className="qs-mob-muted">{m('anTotalHours')}</div></Card>
            </div>
          </>
        ) : null}
        {section === 'pacing' ? (
          <Card>
            <Eyebrow>{m('anSceneWeight')}</Eyebrow>
            <div className="qs-mob-muted">{m('anWordsPerScene')}</div>
            {ordered.length > 0 ? (
              <svg width="280" height="120" viewBox="0 0 280 120" role="img" aria-label={m('anWordsPerScene')}>
                <defs><linearGradient id="qs-mob-an-fill" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stopColor="var(--qs-chart-area-fill-top)" /><stop offset="1" stopColor="transparent" /></linearGradient></defs>
                <path d={`M ${points.map((p) => `${p.x} ${p.y}`).join(' L ')} L ${points[points.length - 1].x} 120 L ${points[0].x} 120 Z`} fill="url(#qs-mob-an-fill)" />
                <polyline points={points.map((p) => `${p.x},${p.y}`).join(' ')} fill="none" stroke="var(--qs-gold)" strokeWidth={2} />
                {points.map((p, i) => <circle key={i} cx={p.x} cy={p.y} r={3} fill="var(--qs-gold2)" />)}
              </svg>
            ) : null}
            {f.style ? (
              <div className="qs-mob-an-metrics">
                <div>{`${m('anAvgSentence')}: ${f.style.avgSentenceLength} words`}</div>
                <div>{`${m('anDialogueRatio')}: ${f.style.dialogueRatio}%`}</div>
                <div>{`${m('anUniqueWords')}: ${f.style.uniqueWordsRatio}%`}</div>
              </div>
            ) : <p className="qs-mob-muted">{`${m('anNoProseYet')} · ${m('anNoPacingProse')}`}</p>}
          </Card>
        ) : null}
        {section === 'habits' ? (
          <Card>
            <div>{`${m('anWritingSessions')}: ${f.sessions}`}</div>
            <div>{`${m('anTotalTime')}: ${hoursOf(f.minutes)}${m('anUnitHours')}`}</div>
            {f.scenes > 0 ? (
              <>
                <div>{m('anScenesFinalPct', { n: Math.round(completion * 100) })}</div>
                <div className="qs-mob-muted">{m('anFinalLine', { final: f.final, scenes: f.scenes })}</div>
              </>
            ) : <div className="qs-mob-muted">{m('anNoScenes')}</div>}
          </Card>
        ) : null}
        {section === 'style' ? (
          <Card>
            {f.style ? (
              [
                [m('anPassiveVoice'), f.style.passiveVoiceRatio, f.style.passiveVoiceRatio < 15 ? 'var(--qs-lime)' : 'var(--qs-gold)'],
                [m('anDialogueRatio'), f.style.dialogueRatio, 'var(--qs-gold)'],
                [m('anUniqueWords'), f.style.uniqueWordsRatio, 'var(--qs-gold)'],
                [m('anComplexWords'), f.style.type3PlusWordsRatio, 'var(--qs-gold)'],
              ].map(([label, value, colour]) => (
                <div key={String(label)} style={{ marginBottom: 10 }}>
                  <div className="qs-mob-hub-row"><span style={{ flex: 1 }}>{label}</span><span>{`${value}%`}</span></div>
                  <ProgressLine value={Number(value) / 100} color={String(colour)} />
                </div>
              ))
            ) : <p className="qs-mob-muted">{m('anNoStyleProse')}</p>}
            <BigButton full icon="download" onClick={() => void exportReport()}>{m('anExportBtn')}</BigButton>
          </Card>
        ) : null}
      </ScrollArea>
    </>
  );
}
