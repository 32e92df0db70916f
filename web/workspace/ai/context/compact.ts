// The compact context: the snapshot cut down per focus, before formatting.
import type { MentionRef, ResolvedMention } from './mentions';
import { resolveMentions } from './mentions';
import { cut } from './plainText';
import { gatherContextSnapshot, type ContextSnapshot } from './snapshot';

export const CONTEXT_FOCUSES = ['balanced', 'scene', 'scene-heavy', 'codex-heavy', 'canvas-heavy', 'review', 'draft'] as const;
export type ContextFocus = (typeof CONTEXT_FOCUSES)[number];

interface FocusProfile {
  excerpt: number;
  weights: { scene: number; codex: number; canvas: number; planning: number; mentions: number };
}

const w = (scene: number, codex: number, canvas: number, planning: number, mentions: number) => ({ scene, codex, canvas, planning, mentions });

export const FOCUS_PROFILES: Readonly<Record<ContextFocus, FocusProfile>> = {
  balanced: { excerpt: 400, weights: w(0.3, 0.25, 0.25, 0.1, 0.1) },
  scene: { excerpt: 800, weights: w(0.55, 0.15, 0.1, 0.1, 0.1) },
  'scene-heavy': { excerpt: 800, weights: w(0.55, 0.15, 0.1, 0.1, 0.1) },
  'codex-heavy': { excerpt: 200, weights: w(0.15, 0.5, 0.15, 0.1, 0.1) },
  'canvas-heavy': { excerpt: 200, weights: w(0.1, 0.15, 0.55, 0.1, 0.1) },
  review: { excerpt: 500, weights: w(0.35, 0.4, 0.05, 0.1, 0.1) },
  draft: { excerpt: 300, weights: w(0.2, 0.25, 0.1, 0.35, 0.1) },
};

/** A focus not in the table reads as balanced. */
export function focusProfile(focus: string | undefined): FocusProfile {
  return FOCUS_PROFILES[focus as ContextFocus] ?? FOCUS_PROFILES.balanced;
}

export interface CompactContext {
  project: { title: string; genre?: string; wordCount: number; activeCanvasId?: string; activeCanvasName?: string };
  scenes: { id: string; title: string; status: string; act?: number; chapterId: string; wordCount: number; excerpt: string }[];
  codex: { id: string; type: string; name: string; description: string }[];
  canvas: {
    nodes: { id: string; type: string; label: string; description: string; position: { x: number; y: number } }[];
    edges: { id: string; source: string; target: string; label?: string }[];
  };
  planning: { id: string; name: string; order: number; placements: { sceneId: string; offset: number; span: number }[] }[];
  mentions: ResolvedMention[];
  sceneText?: string;
}

export interface BuildOptions {
  focus?: string;
  activeCanvasId?: string;
  mentions?: readonly MentionRef[];
  sceneText?: string;
  snapshot?: ContextSnapshot;
}

export function compactFromSnapshot(snapshot: ContextSnapshot, options: Omit<BuildOptions, 'snapshot'> = {}): CompactContext {
  const focus = options.focus ?? 'balanced';
  const { excerpt } = focusProfile(focus);
  const codexChars = focus === 'codex-heavy' ? 400 : 160;
  const nodeChars = focus === 'canvas-heavy' ? 300 : 120;
  // Sorted by act with the order inside an act kept (the sort is stable).
  const scenes = [...snapshot.scenes].sort((a, b) => (a.act ?? 1) - (b.act ?? 1));
  const activeCanvasId = options.activeCanvasId ?? snapshot.canvases[0]?.id;
  const activeCanvasName = snapshot.canvases.find((c) => c.id === activeCanvasId)?.name;
  return {
    project: {
      title: snapshot.project.title,
      genre: snapshot.project.genre,
      wordCount: snapshot.scenes.reduce((sum, s) => sum + (Number(s.wordCount) || 0), 0),
      activeCanvasId,
      activeCanvasName,
    },
    scenes: scenes.map((s) => ({ id: s.id, title: s.title, status: s.status, act: s.act, chapterId: s.chapterId, wordCount: s.wordCount, excerpt: cut(s.content, excerpt) })),
    codex: snapshot.codex.map((e) => ({ id: e.id, type: e.type, name: e.name, description: cut(e.description ?? '', codexChars) })),
    canvas: {
      nodes: snapshot.canvas.nodes.map((n) => ({
        id: n.id,
        type: n.type,
        label: n.data.label ?? '',
        description: cut(n.data.description ?? '', nodeChars),
        position: n.position,
      })),
      edges: snapshot.canvas.edges,
    },
    planning: [...snapshot.timeline.rows]
      .sort((a, b) => a.order - b.order)
      .map((row) => ({
        id: row.id,
        name: row.name,
        order: row.order,
        placements: snapshot.timeline.placements.filter((p) => p.rowId === row.id).map((p) => ({ sceneId: p.sceneId, offset: p.offset, span: p.span })),
      })),
    mentions: resolveMentions(snapshot, options.mentions ?? []),
    sceneText: options.sceneText,
  };
}

export async function buildCompactContext(projectId: string, options: BuildOptions = {}): Promise<CompactContext> {
  const snapshot = options.snapshot ?? (await gatherContextSnapshot(projectId, options.activeCanvasId));
  return compactFromSnapshot(snapshot, options);
}
