// The editor core: what the editor page, history, templates, comments, import
// and the phone screens use of the scene editor.
export * from './sceneDocument';
export { parseSceneContent } from './parseSceneContent';
export { computeParagraphPid, assignStoredPids } from './computeParagraphPid';
export { randomPid } from './randomPid';
export { docPlainText, pmNodePlainText } from './docPlainText';
export { normalizeSceneText, comparableDocText, sameSceneText } from './normalizeText';
export { countWords, countDocWords } from './countWords';
export { docWordCount } from './docWordCount';
export { textToSceneDocument, textToSceneBlocks } from './textToSceneDocument';
export { importedTextToDocument, readTextFile, isImportableFileName, FILE_READ_ERROR } from './importText';
export { safeLinkHref, ALLOWED_LINK_PROTOCOLS } from './safeLink';
export { fitSceneDocumentToSchema } from './fitToSchema';
export { sceneSchemaExtensions, sceneSchema, liveEditorExtensions } from './sceneExtensions';
export {
  SCENE_FRAGMENT,
  getSceneCrdtDoc,
  dropSceneCrdtDoc,
  sceneFragment,
  sceneCrdtDocJSON,
  sceneCrdtDocText,
  isSceneCrdtDocEmpty,
  markSceneSeeded,
  consumeSceneSeeded,
  seedSceneCrdtDoc,
  bindSceneCrdtDoc,
  openSceneCrdtDoc,
  reseedSceneCrdtDocIfLonger,
} from './sceneCrdt';
export type { SceneCrdtBinding, OpenSceneCrdtDoc, OpenSceneCrdtDocOptions } from './sceneCrdt';
export {
  editorPlainText,
  editorComparableText,
  editorWordCount,
  editorSceneDocument,
  editorSceneContent,
  loadSceneDocument,
  openSceneDocument,
  loadPlainText,
  insertPlainText,
  selectedText,
} from './editorContent';
export { useSceneEditor } from './useSceneEditor';
export type { EditorSaveStatus, SceneEditorChange, SceneEditorUpdateHandler, UseSceneEditorOptions, UseSceneEditorResult } from './useSceneEditor';
export { typewriterScrollTop, TYPEWRITER_LINE } from './typewriterScroll';
export { useCodexMarks } from './useCodexMarks';
export { useOnlineStatus } from '../../../shell/useOnlineStatus';
export { useStructureDragSensors } from './dragSensors';
export { codexDraftFromSelection, linkSelectionToCodex, ADD_TO_CODEX_TYPES } from './codexLink';
export type { CodexDraft } from './codexLink';
export { clearFormatting } from './clearFormatting';
export { formattingState, useFormattingState } from './formattingState';
export * from './presets';
export { SceneToolbar } from './SceneToolbar';
export type { SceneToolbarProps } from './SceneToolbar';
export { SceneBubbleMenu } from './SceneBubbleMenu';
export type { SceneBubbleMenuProps } from './SceneBubbleMenu';
export { paragraphCrdtKeyAt, paragraphCrdtKeyAtCursor } from '../extensions/paragraphCrdtKey';
export { buildCodexCandidates } from '../extensions/codexCandidates';
export type { CodexEntryLike, CodexHighlightCandidate } from '../extensions/codexCandidates';
export type { ParagraphHighlight, ParagraphHighlightMap } from '../extensions/paragraphHighlight';
export { DiffIns, DiffDel } from '../extensions/diffMarks';
export { publishLiveWords, resetLiveWords, useLiveWords, useLiveSceneWords, useLiveWordsAmong } from './liveWords';
export type { LiveWords } from './liveWords';
