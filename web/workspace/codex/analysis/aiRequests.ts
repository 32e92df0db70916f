// What the page hands the AI for a finding of the analyses: a character's own
// dialogue for the voice check, the lines around a name for a suggestion.
import type { DialogueLine } from './dialogue';
import { contentLines } from './sceneLines';
import type { ScanType } from './scanTypes';
import type { VoiceProfile } from './voiceProfile';

/** Enough dialogue to judge a voice by, never a whole manuscript's. */
export const VOICE_CHECK_MAX_LINES = 40;
export const VOICE_CHECK_MAX_CHARS = 4000;
export const SUGGEST_CONTEXT_CHARS = 500;

export interface VoiceCheckRequest {
  characterName: string;
  profileSummary: string;
  /** The character's lines, one quoted line each. */
  prompt: string;
}

export function voiceCheckRequest(profile: VoiceProfile, lines: readonly DialogueLine[]): VoiceCheckRequest {
  const quoted: string[] = [];
  let length = 0;
  for (const line of lines) {
    if (line.speaker !== profile.characterName) continue;
    const text = `"${line.text}"`;
    if (quoted.length === VOICE_CHECK_MAX_LINES || length + text.length > VOICE_CHECK_MAX_CHARS) break;
    quoted.push(text);
    length += text.length + 1;
  }
  return {
    characterName: profile.characterName,
    profileSummary: `${profile.verbosityLabel} speaker, ${profile.formalityLabel} register, ${Math.round(profile.contractionRate * 100)}% contractions`,
    prompt: quoted.join('\n'),
  };
}

/** The model is told "entity" where the scan could not tell the kind. */
export const suggestEntityType = (type: ScanType): string => (type === 'unknown' ? 'entity' : type);

/**
 * The scene lines that name `surface`, in manuscript order, cut to
 * `limit` characters. Only scenes whose stored text holds the name are read.
 */
export function mentionContext(contents: readonly string[], surface: string, limit = SUGGEST_CONTEXT_CHARS): string {
  let context = '';
  for (const content of contents) {
    if (!content.includes(surface)) continue;
    for (const line of contentLines(content)) {
      if (!line.includes(surface)) continue;
      context = context ? `${context}\n${line.trim()}` : line.trim();
      if (context.length >= limit) return context.slice(0, limit);
    }
  }
  return context;
}
