// Scene history: versions of a scene, their comparison and restore.
export { useSceneHistory, type SceneHistory } from './useSceneHistory';
export { SceneHistoryDialog } from './SceneHistoryDialog';
export { HistoryButton } from './HistoryButton';
export { pushVersion, listVersions, versionDocument, type SceneVersion } from './versions';
