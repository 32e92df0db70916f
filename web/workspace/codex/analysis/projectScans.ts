// Both analyses over all of a project's scenes, one scene at a time with the
// thread given back between them. Each gives what the synchronous engine
// gives for the same scene texts joined by blank lines.
import { dialogueOfLines, speakerNames, type CodexEntryRef, type DialogueLine } from './dialogue';
import { contentLines } from './sceneLines';
import { timeSlicer } from './timeSlice';
import { voiceReportOfLines, type VoiceReport } from './voiceReport';
import { WorldScanner, type WorldScanResult } from './worldScan';

export const PROJECT_SCAN_ID = 'project-all';
export const PROJECT_SCAN_TITLE = 'All scenes';

export interface ProjectVoiceScan {
  report: VoiceReport;
  /** Every dialogue line, kept for the AI voice check of one character. */
  lines: DialogueLine[];
}

export async function scanProjectVoices(
  contents: readonly string[],
  entries: readonly CodexEntryRef[],
  pause: () => Promise<void> = timeSlicer(),
): Promise<ProjectVoiceScan> {
  const names = speakerNames(entries);
  const lines: DialogueLine[] = [];
  let lineCount = 0;
  for (const content of contents) {
    const sceneLines = contentLines(content);
    for (const line of dialogueOfLines(sceneLines, names, lineCount)) lines.push(line);
    lineCount += sceneLines.length;
    await pause();
  }
  return { report: voiceReportOfLines(PROJECT_SCAN_ID, PROJECT_SCAN_TITLE, lines, entries), lines };
}

export async function scanProjectWorld(
  contents: readonly string[],
  entries: readonly CodexEntryRef[],
  pause: () => Promise<void> = timeSlicer(),
): Promise<WorldScanResult> {
  const scanner = new WorldScanner(entries);
  for (const content of contents) {
    scanner.addText(content);
    await pause();
  }
  return scanner.result(PROJECT_SCAN_ID);
}
