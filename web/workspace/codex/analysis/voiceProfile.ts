// A character's dialogue voice in figures, and how it differs from before.
import type { CodexEntryRef, DialogueLine } from './dialogue';

export type Verbosity = 'terse' | 'moderate' | 'verbose';
export type Formality = 'formal' | 'neutral' | 'casual';

export interface VoiceProfile {
  characterId: string;
  characterName: string;
  lineCount: number;
  wordCount: number;
  avgWordsPerLine: number;
  avgWordLength: number;
  typeTokenRatio: number;
  topWords: [string, number][];
  contractionRate: number;
  questionRate: number;
  exclamationRate: number;
  interruptionRate: number;
  verbosityLabel: Verbosity;
  formalityLabel: Formality;
}

export interface VoiceShift {
  characterName: string;
  type: 'verbosity_shift' | 'formality_shift' | 'vocabulary_shift';
  description: string;
  severity: 'medium' | 'low';
}

const FUNCTION_WORDS = new Set(
  ('i a an the and or but in on at to for of with by from is was are were be been have has had do did will would could ' +
    'should may might it its this that there here my your his her our their we you he she they me him us them what who how ' +
    'when where why which just so not no yes up out if as all very too').split(' '),
);

const CONTRACTIONS = new Set(
  ("i'm i've i'll i'd you're you've you'll you'd he's she's it's we're we've we'll we'd they're they've they'll they'd " +
    "isn't aren't wasn't weren't don't doesn't didn't won't wouldn't can't couldn't shouldn't mustn't let's that's there's " +
    "what's who's here's how's gonna wanna gotta kinda sorta dunno").split(' '),
);

const TOP_WORDS = 10;

const round = (value: number, digits: number) => {
  const scale = 10 ** digits;
  return Math.round(value * scale) / scale;
};

/**
 * Lower-cased words of a line: letters (of any script, so a writer outside
 * English still gets counts), apostrophes and nothing else; the typographic
 * apostrophe counts as the plain one so "don’t" is a contraction.
 */
export function dialogueWords(text: string): string[] {
  return text
    .toLowerCase()
    .replace(/’/g, "'")
    .replace(/[^\p{L}\p{M}'\s]/gu, ' ')
    .split(/\s+/)
    .filter(Boolean);
}

export function verbosityOf(avgWordsPerLine: number): Verbosity {
  if (avgWordsPerLine < 8) return 'terse';
  if (avgWordsPerLine > 20) return 'verbose';
  return 'moderate';
}

export function formalityOf(avgWordLength: number, contractionRate: number): Formality {
  const score = avgWordLength * 2 - contractionRate * 100;
  if (score > 14) return 'formal';
  if (score < 8) return 'casual';
  return 'neutral';
}

const shareOf = (lines: readonly DialogueLine[], ends: (text: string) => boolean) => lines.filter((line) => ends(line.text.trimEnd())).length / lines.length;

export function buildVoiceProfile(character: CodexEntryRef, allLines: readonly DialogueLine[]): VoiceProfile {
  const lines = allLines.filter((line) => line.speaker === character.name);
  const base = { characterId: character.id, characterName: character.name };
  if (lines.length === 0) {
    return {
      ...base,
      lineCount: 0, wordCount: 0, avgWordsPerLine: 0, avgWordLength: 0, typeTokenRatio: 0, topWords: [],
      contractionRate: 0, questionRate: 0, exclamationRate: 0, interruptionRate: 0,
      verbosityLabel: 'moderate', formalityLabel: 'neutral',
    };
  }
  const words = lines.flatMap((line) => dialogueWords(line.text));
  const content = words.filter((word) => !FUNCTION_WORDS.has(word));
  const avgWordsPerLine = words.length / lines.length;
  const avgWordLength = content.length ? content.reduce((sum, word) => sum + [...word].length, 0) / content.length : 0;
  const contractionRate = words.length ? words.filter((word) => CONTRACTIONS.has(word)).length / words.length : 0;
  const frequency = new Map<string, number>();
  for (const word of content) frequency.set(word, (frequency.get(word) ?? 0) + 1);
  // A stable sort keeps first appearance among equal counts.
  const topWords = [...frequency].sort((a, b) => b[1] - a[1]).slice(0, TOP_WORDS);
  return {
    ...base,
    lineCount: lines.length,
    wordCount: words.length,
    avgWordsPerLine: round(avgWordsPerLine, 1),
    avgWordLength: round(avgWordLength, 2),
    typeTokenRatio: words.length ? round(new Set(words).size / words.length, 3) : 0,
    topWords,
    contractionRate: round(contractionRate, 3),
    questionRate: round(shareOf(lines, (text) => text.endsWith('?')), 2),
    exclamationRate: round(shareOf(lines, (text) => text.endsWith('!')), 2),
    interruptionRate: round(shareOf(lines, (text) => text.endsWith('—') || text.endsWith('…')), 2),
    verbosityLabel: verbosityOf(avgWordsPerLine),
    formalityLabel: formalityOf(avgWordLength, contractionRate),
  };
}

export function compareVoiceProfiles(current: VoiceProfile, earlier: VoiceProfile): VoiceShift[] {
  const name = current.characterName;
  const shifts: VoiceShift[] = [];
  if (current.verbosityLabel !== earlier.verbosityLabel) {
    shifts.push({
      characterName: name,
      type: 'verbosity_shift',
      severity: 'medium',
      description: `${name} was ${earlier.verbosityLabel} in earlier scenes but is ${current.verbosityLabel} here (avg ${earlier.avgWordsPerLine} vs ${current.avgWordsPerLine} words/line).`,
    });
  }
  if (current.formalityLabel !== earlier.formalityLabel) {
    shifts.push({
      characterName: name,
      type: 'formality_shift',
      severity: 'medium',
      description: `${name} speech formality changed from ${earlier.formalityLabel} to ${current.formalityLabel}.`,
    });
  }
  if (Math.abs(current.contractionRate - earlier.contractionRate) > 0.15) {
    shifts.push({
      characterName: name,
      type: 'vocabulary_shift',
      severity: 'low',
      description: `${name} contraction use changed significantly (${Math.round(earlier.contractionRate * 100)}% → ${Math.round(current.contractionRate * 100)}%).`,
    });
  }
  return shifts;
}
