// Everything the page shows that follows from the loaded records and the
// analysis, worked out in one place so the page only lays it out.
import type { LocalChapter, LocalScene, WritingSession } from '@/data/functions/types';
import type { TextAnalysis } from '../analysis/textAnalysis';
import { engagementPoints, recommendations, type EngagementPoint, type Recommendation } from './engagement';
import type { ReportFigures } from './report';
import { scoreboardOf, scoreTrend, type LexicalLogEntry, type Scoreboard, type TrendPoint } from './scoreboard';
import { gateCount, statusCounts, totalsOf, type Totals } from './structure';

export interface RecordFigures {
  totals: Totals;
  gate: number;
  finalScenes: number;
  completion: number;
}

export function recordFigures(inputs: {
  chapters: readonly LocalChapter[];
  scenes: readonly LocalScene[];
  sessions: readonly WritingSession[];
  noteWords: number;
}): RecordFigures {
  const totals = totalsOf(inputs.chapters, inputs.scenes, inputs.sessions);
  const finalScenes = statusCounts(inputs.scenes).final;
  return {
    totals,
    gate: gateCount(inputs.scenes, inputs.noteWords),
    finalScenes,
    completion: totals.scenes > 0 ? Math.round((100 * finalScenes) / totals.scenes) : 0,
  };
}

export interface AnalysedFigures {
  board: Scoreboard;
  trend: TrendPoint[];
  points: EngagementPoint[];
  recommendations: Recommendation[];
}

export function analysedFigures(
  inputs: { chapters: readonly LocalChapter[]; scenes: readonly LocalScene[]; sessions: readonly WritingSession[] },
  analysis: TextAnalysis,
  log: readonly LexicalLogEntry[],
  now: Date,
): AnalysedFigures {
  const lexical = analysis.lexical?.score ?? null;
  const board = scoreboardOf(inputs.scenes, inputs.sessions, lexical, now);
  const hasHistory = inputs.scenes.length > 0 || inputs.sessions.length > 0;
  const points = inputs.scenes.length > 0 ? engagementPoints(inputs.scenes, new Set(analysis.cliffhangers)) : [];
  return {
    board,
    trend: hasHistory ? scoreTrend(board, log, lexical, now) : [],
    points,
    recommendations: recommendations({ points, chapters: inputs.chapters, scenes: inputs.scenes }),
  };
}

export function reportFigures(records: RecordFigures, sessions: number, analysis: TextAnalysis | null): ReportFigures {
  return {
    totalWords: records.totals.words,
    scenes: records.totals.scenes,
    finalScenes: records.finalScenes,
    sessions,
    minutes: records.totals.writingMinutes,
    readability: analysis?.readability ?? null,
  };
}
