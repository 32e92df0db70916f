// The phone analytics' figures and the report it exports.
import type { LocalScene, WritingSession } from '../../../data/functions/types';
import { meanReadability, readabilityOf, type ReadabilityResult } from '../../analytics/model/readability';
import { sceneStatus } from './scenes';

export interface PhoneFigures {
  totalWords: number;
  scenes: number;
  final: number;
  sessions: number;
  minutes: number;
  style: ReadabilityResult | null;
}

const MIN_PROSE = 30;

export function proseStyle(texts: readonly string[]): ReadabilityResult | null {
  const measured = texts.filter((text) => text.trim().length > MIN_PROSE).map(readabilityOf);
  return meanReadability(measured);
}

export function phoneFigures(scenes: readonly LocalScene[], sessions: readonly WritingSession[] | null, style: ReadabilityResult | null): PhoneFigures {
  return {
    totalWords: scenes.reduce((sum, s) => sum + (s.wordCount || 0), 0),
    scenes: scenes.length,
    final: scenes.filter((s) => sceneStatus(s.status) === 'final').length,
    sessions: sessions?.length ?? 0,
    minutes: sessions?.reduce((sum, s) => sum + (s.duration || 0), 0) ?? 0,
    style,
  };
}

export const hoursOf = (minutes: number) => Math.round(minutes / 60);
const pct = (ratio: number) => Math.round(ratio);

export function analyticsReport(f: PhoneFigures): string {
  const lines = ['# Writing analytics', '', `- Total words: ${f.totalWords}`, `- Scenes: ${f.scenes} (${f.final} final)`, `- Sessions: ${f.sessions}`, `- Time: ${hoursOf(f.minutes)}h`, '', '## Style'];
  if (f.style) {
    lines.push(
      `- Readability (Flesch): ${Math.round(f.style.fleschReadingEase)}`,
      `- Avg sentence length: ${Math.round(f.style.avgSentenceLength)} words`,
      `- Passive voice: ${pct(f.style.passiveVoiceRatio)}%`,
      `- Dialogue: ${pct(f.style.dialogueRatio)}%`,
      `- Unique words: ${pct(f.style.uniqueWordsRatio)}%`,
      `- Complex words: ${pct(f.style.type3PlusWordsRatio)}%`,
    );
  } else lines.push('_No prose yet._');
  return `${lines.join('\n')}\n`;
}
