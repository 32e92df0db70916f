// The page's own small stores in local storage: the vocabulary score log per
// project and the chosen chapter chart. A store that cannot be read or written
// is treated as empty; the figures never depend on it.
import type { LexicalLogEntry } from '../model/scoreboard';
import { parseLexicalLog } from '../model/lexicalLog';

export const lexicalLogKey = (projectId: string) => `quillstead:lexical-quality-log:${projectId}`;
export const CHAPTER_CHART_VIEW_KEY = 'qs_chapter_chart_view';

export const CHAPTER_CHART_VIEWS = ['bar', 'by-act', 'table'] as const;
export type ChapterChartView = (typeof CHAPTER_CHART_VIEWS)[number];

export function readLexicalLog(projectId: string): LexicalLogEntry[] {
  try {
    return parseLexicalLog(localStorage.getItem(lexicalLogKey(projectId)));
  } catch {
    return [];
  }
}

export function writeLexicalLog(projectId: string, log: readonly LexicalLogEntry[]): void {
  try {
    localStorage.setItem(lexicalLogKey(projectId), JSON.stringify(log));
  } catch {
    // Only the trend's history is lost.
  }
}

export function readChapterChartView(): ChapterChartView | null {
  try {
    const value = localStorage.getItem(CHAPTER_CHART_VIEW_KEY);
    return (CHAPTER_CHART_VIEWS as readonly string[]).includes(value ?? '') ? (value as ChapterChartView) : null;
  } catch {
    return null;
  }
}

export function writeChapterChartView(view: ChapterChartView): void {
  try {
    localStorage.setItem(CHAPTER_CHART_VIEW_KEY, view);
  } catch {
    // The choice lasts for this visit only.
  }
}
