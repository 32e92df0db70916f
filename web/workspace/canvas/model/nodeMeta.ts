// The node types of the board: the card each one draws, its label and the
// texts a new node of the type starts with.

export const CANVAS_NODE_TYPES = ['character', 'idea', 'scene', 'question', 'custom', 'reroute', 'image'] as const;
export type CanvasNodeType = (typeof CANVAS_NODE_TYPES)[number];

export interface CanvasNodeMeta {
  /** Shown when the type's translation is missing. */
  fallbackLabel: string;
  /** `canvas.node<Type>`, or null for a type without a translated label. */
  labelKey: string | null;
  icon: string;
  /** Translation keys of a new node's label and description; null: both empty. */
  defaults: { label: string; description: string | null } | null;
}

export const canvasNodeMeta: Readonly<Record<CanvasNodeType, CanvasNodeMeta>> = {
  character: { fallbackLabel: 'Character', labelKey: 'canvas.nodeCharacter', icon: '👤', defaults: { label: 'canvas.defaultCharLabel', description: 'canvas.defaultCharDesc' } },
  idea: { fallbackLabel: 'Idea', labelKey: 'canvas.nodeIdea', icon: '💡', defaults: { label: 'canvas.defaultIdeaLabel', description: 'canvas.defaultIdeaDesc' } },
  scene: { fallbackLabel: 'Scene', labelKey: 'canvas.nodeScene', icon: '📄', defaults: { label: 'canvas.defaultSceneLabel', description: 'canvas.defaultSceneDesc' } },
  question: { fallbackLabel: 'Question', labelKey: 'canvas.nodeQuestion', icon: '❓', defaults: { label: 'canvas.defaultQuestionLabel', description: 'canvas.defaultQuestionDesc' } },
  custom: { fallbackLabel: 'Custom', labelKey: 'canvas.nodeCustom', icon: '✦', defaults: { label: 'canvas.defaultCustomLabel', description: null } },
  reroute: { fallbackLabel: 'Reroute', labelKey: 'canvas.nodeReroute', icon: '◎', defaults: null },
  image: { fallbackLabel: 'Image', labelKey: null, icon: '🖼', defaults: null },
};

export function isCanvasNodeType(value: unknown): value is CanvasNodeType {
  return typeof value === 'string' && (CANVAS_NODE_TYPES as readonly string[]).includes(value);
}

/** Types whose new node opens with its title being edited. */
export const EDIT_ON_CREATE: ReadonlySet<string> = new Set(['idea', 'question']);
