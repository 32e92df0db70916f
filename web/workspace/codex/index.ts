// The Codex page and what other parts of the program use of it.
import './data/docMirror';

export { Codex, Codex as default } from './CodexPage';
export { extractDialogueLines } from './analysis/dialogue';
export { buildVoiceProfile, compareVoiceProfiles } from './analysis/voiceProfile';
export { buildVoiceReport } from './analysis/voiceReport';
export { scanWorldBuilding } from './analysis/worldScan';
export { codexScanType } from './analysis/scanTypes';
export { parseList } from './model/list';
export { saveCodexImage, removeCodexImage } from './data/imageStore';
export { makeCodexThumbnail } from './data/thumbnail';
