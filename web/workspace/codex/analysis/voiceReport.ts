// The Voice Report: a profile for every character who speaks in the text.
import { extractDialogueLines, type CodexEntryRef, type DialogueLine } from './dialogue';
import { buildVoiceProfile, compareVoiceProfiles, type VoiceProfile, type VoiceShift } from './voiceProfile';

export interface VoiceReport {
  sceneId: string;
  sceneTitle: string;
  totalLines: number;
  attributedLines: number;
  unattributedLines: number;
  profiles: VoiceProfile[];
  inconsistencies: VoiceShift[];
}

/** The report of lines already extracted. */
export function voiceReportOfLines(
  sceneId: string,
  sceneTitle: string,
  lines: readonly DialogueLine[],
  entries: readonly CodexEntryRef[],
  earlierProfiles?: readonly VoiceProfile[],
): VoiceReport {
  const characters = entries.filter((entry) => entry.type === 'character');
  const profiles: VoiceProfile[] = [];
  const seen = new Set<string>();
  for (const line of lines) {
    if (line.speaker === null || seen.has(line.speaker)) continue;
    seen.add(line.speaker);
    const character = characters.find((entry) => entry.name === line.speaker);
    if (character) profiles.push(buildVoiceProfile(character, lines));
  }
  const inconsistencies = earlierProfiles
    ? profiles.flatMap((profile) => {
        const earlier = earlierProfiles.find((candidate) => candidate.characterId === profile.characterId);
        return earlier ? compareVoiceProfiles(profile, earlier) : [];
      })
    : [];
  const attributedLines = lines.filter((line) => line.speaker !== null).length;
  return {
    sceneId,
    sceneTitle,
    totalLines: lines.length,
    attributedLines,
    unattributedLines: lines.length - attributedLines,
    profiles,
    inconsistencies,
  };
}

export function buildVoiceReport(
  sceneId: string,
  sceneTitle: string,
  text: string,
  entries: readonly CodexEntryRef[],
  earlierProfiles?: readonly VoiceProfile[],
): VoiceReport {
  return voiceReportOfLines(sceneId, sceneTitle, extractDialogueLines(text, entries), entries, earlierProfiles);
}
