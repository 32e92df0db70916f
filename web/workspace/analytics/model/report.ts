// The analytics report the writer exports: a short Markdown summary.
import type { ReadabilityResult } from './readability';

export const REPORT_FILE_NAME = 'analytics-report.md';

export interface ReportFigures {
  totalWords: number;
  scenes: number;
  finalScenes: number;
  sessions: number;
  minutes: number;
  readability: ReadabilityResult | null;
}

type Translate = (key: string, values?: Record<string, string | number>) => string;

/** Hours with at most one decimal (90 minutes is 1.5). */
export function hoursOf(minutes: number): number {
  return Math.round((minutes / 60) * 10) / 10;
}

export function buildReport(figures: ReportFigures, t: Translate, formatNumber: (n: number) => string = String): string {
  const n = formatNumber;
  const lines = [
    `# ${t('analytics.reportTitle')}`,
    '',
    `- ${t('analytics.reportTotalWords', { n: n(figures.totalWords) })}`,
    `- ${t('analytics.reportScenes', { n: n(figures.scenes), final: n(figures.finalScenes) })}`,
    `- ${t('analytics.reportSessions', { n: n(figures.sessions) })}`,
    `- ${t('analytics.reportTime', { n: n(hoursOf(figures.minutes)) })}`,
    '',
    `## ${t('analytics.reportStyle')}`,
  ];
  const r = figures.readability;
  if (r) {
    lines.push(
      `- ${t('analytics.reportReadability', { n: n(r.fleschReadingEase) })}`,
      `- ${t('analytics.reportAvgSentence', { n: n(r.avgSentenceLength) })}`,
      `- ${t('analytics.reportPassive', { n: n(r.passiveVoiceRatio) })}`,
      `- ${t('analytics.reportDialogue', { n: n(r.dialogueRatio) })}`,
      `- ${t('analytics.reportUnique', { n: n(r.uniqueWordsRatio) })}`,
      `- ${t('analytics.reportComplex', { n: n(r.type3PlusWordsRatio) })}`,
    );
  } else {
    lines.push(t('analytics.reportNoProse'));
  }
  lines.push('');
  return lines.join('\n');
}
