// The scene's font and text colour, drawn on the editor element and stored
// when the writer picks another.
import { useEffect, useState } from 'react';
import { dbUpdateSceneStyle, type LocalScene, type SceneRecord } from '../../../data/functions';
import { useAppStore } from '../../../shell/store';

export interface SceneStyle {
  font: string | null;
  color: string | null;
}

type StyleFields = { fontFamily?: string; textColor?: string };

export function useSceneStyle(options: {
  activeSceneId: string | null;
  scene: LocalScene | undefined;
  record: SceneRecord | null;
  codexMode: boolean;
  canEdit: boolean;
}) {
  const { activeSceneId, scene, record, codexMode, canEdit } = options;
  const sceneFont = record?.fontFamily ?? scene?.fontFamily ?? null;
  const sceneColor = record?.textColor ?? scene?.textColor ?? null;
  const [style, setStyle] = useState<SceneStyle>({ font: null, color: null });
  useEffect(
    () => setStyle({ font: activeSceneId && !codexMode ? sceneFont : null, color: activeSceneId && !codexMode ? sceneColor : null }),
    [activeSceneId, sceneFont, sceneColor, codexMode],
  );
  const changeStyle = (fields: StyleFields, next: SceneStyle) => {
    if (!canEdit || !activeSceneId) return;
    setStyle(next);
    useAppStore.getState().projects.updateScene(activeSceneId, fields);
    void dbUpdateSceneStyle(activeSceneId, fields);
  };
  return {
    style,
    changeFont: (font: string | null) => changeStyle({ fontFamily: font ?? undefined }, { ...style, font }),
    changeColor: (color: string | null) => changeStyle({ textColor: color ?? undefined }, { ...style, color }),
  };
}
