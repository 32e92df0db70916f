// The data a new node starts with: its type's default texts, or the linked
// character's or scene's own.
import type { CanvasNodeData } from '../../../data/functions';
import { canvasNodeMeta, isCanvasNodeType } from './nodeMeta';

export interface CharacterOption {
  id: string;
  name: string;
  description: string;
}

export interface SceneOption {
  id: string;
  title: string;
  description: string;
}

export interface NewNodeOptions {
  label?: string;
  color?: string;
  customFields?: { key: string; value: string }[];
  codexId?: string;
  sceneId?: string;
}

export interface NewNodeContext {
  characters: readonly CharacterOption[];
  scenes: readonly SceneOption[];
  t: (key: string) => string;
}

export function newNodeData(type: string, options: NewNodeOptions, context: NewNodeContext): CanvasNodeData {
  const defaults = isCanvasNodeType(type) ? canvasNodeMeta[type].defaults : null;
  const data: CanvasNodeData = {
    label: options.label ?? (defaults ? context.t(defaults.label) : ''),
    description: defaults?.description ? context.t(defaults.description) : '',
  };
  if (options.color) data.color = options.color;
  if (options.customFields) data.customFields = options.customFields;
  if (type === 'character') {
    const character = options.codexId ? context.characters.find((c) => c.id === options.codexId) : context.characters[0];
    if (options.codexId) data.codexId = options.codexId;
    if (character) Object.assign(data, { label: character.name, description: character.description, codexId: character.id });
  }
  if (type === 'scene') {
    const scene = options.sceneId ? context.scenes.find((s) => s.id === options.sceneId) : context.scenes[0];
    if (options.sceneId) data.sceneId = options.sceneId;
    if (scene) Object.assign(data, { label: scene.title, description: scene.description, sceneId: scene.id });
  }
  return data;
}

/** A scene as its menu shows it: "POV: " and its point of view, else "Scene". */
export function sceneOption(scene: { id: string; title: string; pov?: string | null }): SceneOption {
  return { id: scene.id, title: scene.title, description: scene.pov ? `POV: ${scene.pov}` : 'Scene' };
}
