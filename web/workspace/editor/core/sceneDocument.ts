// The stored form of a scene: TipTap document JSON, kept as compact JSON text
// in the scene record.

export interface SceneMark {
  type: string;
  attrs?: Record<string, unknown>;
}

export interface SceneNode {
  type: string;
  attrs?: Record<string, unknown>;
  content?: SceneNode[];
  text?: string;
  marks?: SceneMark[];
}

export interface SceneDocument extends SceneNode {
  type: 'doc';
  content: SceneNode[];
}

/** Block types that carry a paragraph id. */
export const PID_NODE_TYPES: ReadonlySet<string> = new Set(['paragraph', 'heading']);

export function emptySceneDocument(): SceneDocument {
  return { type: 'doc', content: [{ type: 'paragraph' }] };
}

export const EMPTY_SCENE_CONTENT = JSON.stringify(emptySceneDocument());

export function isSceneDocument(value: unknown): value is SceneDocument {
  return (
    !!value &&
    typeof value === 'object' &&
    !Array.isArray(value) &&
    (value as { type?: unknown }).type === 'doc'
  );
}
