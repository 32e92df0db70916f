// Dialogue lines of the scene texts and who speaks them.
import type { LocalCodexEntry } from '../../../data/functions';
import { contentLines } from './sceneLines';

export interface DialogueLine {
  speaker: string | null;
  text: string;
  rawLine: string;
  lineIndex: number;
}

export type CodexEntryRef = Pick<LocalCodexEntry, 'id' | 'type' | 'name'> & Partial<Pick<LocalCodexEntry, 'aliases' | 'fields'>>;

const SPEECH_VERBS = [
  'said', 'asked', 'replied', 'muttered', 'whispered', 'shouted', 'called', 'answered', 'continued', 'added', 'snapped',
  'sighed', 'laughed', 'cried', 'hissed', 'growled', 'breathed', 'began', 'finished', 'noted', 'observed', 'demanded',
  'exclaimed', 'admitted', 'confessed', 'offered', 'insisted', 'pleaded', 'warned', 'urged', 'agreed', 'disagreed',
  'promised', 'wondered', 'mused', 'joked', 'teased', 'challenged', 'accused', 'announced', 'declared', 'mentioned',
  'explained', 'corrected', 'interrupted', 'suggested',
];

/** "MARA: Run!" — a capital, then capitals or spaces, a colon and the speech. */
const SCRIPT_LINE = /^(\p{Lu}[\p{Lu}\s]+):\s+(.+)$/su;
/** Straight quotes and guillemets, and the typographic pairs novels use. */
const QUOTATION = /["«](.+?)["»]|“(.+?)”|„(.+?)“/gsu;
const NAME = String.raw`\p{Lu}\p{Ll}+(?:\s\p{Lu}\p{Ll}+)?`;
const ATTRIBUTION = new RegExp(String.raw`^[,!?.…—]?\s+(?:(?:${SPEECH_VERBS.join('|')})\s*)?(${NAME})`, 'u');

function linesOf(line: string): Omit<DialogueLine, 'lineIndex'>[] {
  const script = SCRIPT_LINE.exec(line);
  if (script) return [{ speaker: script[1].trim(), text: script[2].trim(), rawLine: line }];
  const found: Omit<DialogueLine, 'lineIndex'>[] = [];
  for (const match of line.matchAll(QUOTATION)) {
    const after = line.slice((match.index ?? 0) + match[0].length);
    const attribution = ATTRIBUTION.exec(after);
    found.push({ speaker: attribution ? attribution[1] : null, text: match[1] ?? match[2] ?? match[3], rawLine: line });
  }
  return found;
}

/** Lower-cased names, aliases and nicknames of the character entries, to the entry's name. */
export function speakerNames(entries: readonly CodexEntryRef[]): Map<string, string> {
  const names = new Map<string, string>();
  const add = (variant: unknown, name: string) => {
    if (typeof variant !== 'string' || !variant.trim()) return;
    const key = variant.trim().toLowerCase();
    if (!names.has(key)) names.set(key, name);
  };
  for (const entry of entries) {
    if (entry.type !== 'character') continue;
    add(entry.name, entry.name);
    for (const alias of entry.aliases ?? []) add(alias, entry.name);
    add(entry.fields?.nickname, entry.name);
  }
  return names;
}

/** The dialogue of lines already taken from the texts; `firstIndex` numbers them on from an earlier part. */
export function dialogueOfLines(lines: readonly string[], names: ReadonlyMap<string, string>, firstIndex = 0): DialogueLine[] {
  const result: DialogueLine[] = [];
  lines.forEach((line, index) => {
    for (const found of linesOf(line)) {
      const speaker = found.speaker === null ? null : (names.get(found.speaker.toLowerCase()) ?? found.speaker);
      result.push({ ...found, speaker, lineIndex: firstIndex + index });
    }
  });
  return result;
}

/** Every dialogue line of the texts (scene contents, joined by blank lines when several). */
export function extractDialogueLines(texts: string | readonly string[], entries: readonly CodexEntryRef[]): DialogueLine[] {
  const text = typeof texts === 'string' ? texts : texts.join('\n\n');
  return dialogueOfLines(contentLines(text), speakerNames(entries));
}
