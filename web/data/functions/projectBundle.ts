// Checking a project bundle from outside and planning what replaces the
// project's records. Loaded only when a bundle arrives: zod stays out of the
// window's start.
import { z } from 'zod';
import { state, type DataState } from './context';
import type {
  FingerprintSnapshot,
  LocalAct,
  LocalCanvas,
  LocalCanvasEdge,
  LocalCanvasNode,
  LocalChapter,
  LocalCodexCustomType,
  LocalCodexEntry,
  LocalProject,
  LocalScene,
  SceneRecord,
  WritingSession,
} from './types';

const withId = z.looseObject({ id: z.string().min(1) });
const list = <T extends z.ZodTypeAny>(item: T) => z.array(item).default([]);

export const projectBundleSchema = z.looseObject({
  project: z.looseObject({ id: z.string().optional(), title: z.string() }).optional(),
  acts: list(withId),
  chapters: list(withId.extend({ title: z.string() })),
  scenes: list(withId.extend({ chapterId: z.string().min(1), title: z.string() })),
  sceneTexts: list(withId.extend({ content: z.string() })),
  codex: list(withId),
  codexTypes: list(withId),
  canvas: z
    .looseObject({ nodes: list(withId), edges: list(withId), canvases: z.array(withId).optional() })
    .default({ nodes: [], edges: [] }),
  sessions: list(withId),
  fingerprints: list(z.looseObject({ id: z.number().int() })),
});

export type ProjectBundle = z.input<typeof projectBundleSchema>;
export type CheckedBundle = z.output<typeof projectBundleSchema>;

function firstCollision<T extends { id: unknown }>(
  what: string,
  incoming: readonly T[],
  existing: readonly T[],
  belongsHere: (record: T) => boolean,
): string | null {
  const foreign = new Set(existing.filter((r) => !belongsHere(r)).map((r) => r.id));
  const seen = new Set<unknown>();
  for (const record of incoming) {
    if (foreign.has(record.id)) return `${what} ${String(record.id)} belongs to another project`;
    if (seen.has(record.id)) return `${what} ${String(record.id)} appears twice`;
    seen.add(record.id);
  }
  return null;
}

export type Replaced = Pick<
  DataState,
  'projects' | 'acts' | 'chapters' | 'scenes' | 'sceneRecords' | 'codex' | 'customTypes' | 'canvas' | 'sessions' | 'fingerprints' | 'nextFingerprintId'
>;

export interface ReplacementPlan {
  next: Replaced;
  sceneTexts: SceneRecord[];
}

/** The project's new records against the current memory; a string says why nothing may change. */
export function planReplacement(projectId: string, bundle: CheckedBundle): ReplacementPlan | string {
  const own = <T>(records: readonly unknown[]): T[] => records.map((r) => ({ ...(r as object), projectId }) as T);
  const acts = own<LocalAct>(bundle.acts);
  const chapters = own<LocalChapter>(bundle.chapters);
  const scenes = bundle.scenes.map((s) => ({ ...s }) as unknown as LocalScene);
  const sceneTexts = bundle.sceneTexts.map((r) => ({ ...r }) as unknown as SceneRecord);
  const codex = own<LocalCodexEntry>(bundle.codex);
  const customTypes = own<LocalCodexCustomType>(bundle.codexTypes);
  const nodes = own<LocalCanvasNode>(bundle.canvas.nodes);
  const edges = own<LocalCanvasEdge>(bundle.canvas.edges);
  const canvases = own<LocalCanvas>(bundle.canvas.canvases ?? []);
  const sessions = own<WritingSession>(bundle.sessions);

  const currentChapterIds = new Set(state.chapters.filter((c) => c.projectId === projectId).map((c) => c.id));
  const bundleChapterIds = new Set(chapters.map((c) => c.id));
  const concerned = new Set([...currentChapterIds, ...bundleChapterIds]);
  const scenesConcerned = new Set(state.scenes.filter((s) => concerned.has(s.chapterId)).map((s) => s.id));
  const bundleSceneIds = new Set(scenes.map((s) => s.id));

  for (const scene of scenes) {
    if (!bundleChapterIds.has(scene.chapterId)) return `scene ${scene.id} names chapter ${scene.chapterId}, which the bundle lacks`;
  }
  for (const text of sceneTexts) {
    if (!bundleSceneIds.has(text.id)) return `scene text ${text.id} has no scene in the bundle`;
  }
  const here = (r: { projectId?: string }) => r.projectId === projectId;
  const collision =
    firstCollision('chapter', chapters, state.chapters, here) ??
    firstCollision('scene', scenes, state.scenes, (s) => scenesConcerned.has(s.id)) ??
    firstCollision('scene text', sceneTexts, [...state.sceneRecords.values()], (r) => scenesConcerned.has(r.id)) ??
    firstCollision('act', acts, state.acts, here) ??
    firstCollision('codex entry', codex, state.codex, here) ??
    firstCollision('codex type', customTypes, state.customTypes, here) ??
    firstCollision('canvas node', nodes, state.canvas.nodes, here) ??
    firstCollision('canvas edge', edges, state.canvas.edges, here) ??
    firstCollision('canvas', canvases, state.canvas.canvases, here) ??
    firstCollision('session', sessions, state.sessions, here);
  if (collision) return collision;

  // Fingerprint ids are this window's counter; clashing ones are numbered anew.
  let nextFingerprintId = state.nextFingerprintId;
  const otherFingerprintIds = new Set(state.fingerprints.filter((f) => !here(f)).map((f) => f.id));
  const fingerprints = own<FingerprintSnapshot>(bundle.fingerprints).map((f) => {
    if (!otherFingerprintIds.has(f.id)) {
      nextFingerprintId = Math.max(nextFingerprintId, f.id + 1);
      return f;
    }
    return { ...f, id: nextFingerprintId++ };
  });

  const projects = state.projects.slice();
  if (bundle.project) {
    const project = { ...(bundle.project as object), id: projectId } as LocalProject;
    const index = projects.findIndex((p) => p.id === projectId);
    if (index >= 0) projects[index] = project;
    else projects.push(project);
  }

  const sceneRecords = new Map(state.sceneRecords);
  const textIds = new Set(sceneTexts.map((t) => t.id));
  for (const id of scenesConcerned) {
    // A scene the bundle keeps but sends no text for keeps its text.
    if (bundleSceneIds.has(id) && !textIds.has(id)) continue;
    sceneRecords.delete(id);
  }
  for (const text of sceneTexts) sceneRecords.set(text.id, text);

  return {
    sceneTexts,
    next: {
      projects,
      acts: [...state.acts.filter((a) => !here(a)), ...acts],
      chapters: [...state.chapters.filter((c) => !here(c) && !bundleChapterIds.has(c.id)), ...chapters],
      scenes: [...state.scenes.filter((s) => !scenesConcerned.has(s.id)), ...scenes],
      sceneRecords,
      codex: [...state.codex.filter((e) => !here(e)), ...codex],
      customTypes: [...state.customTypes.filter((t) => !here(t)), ...customTypes],
      canvas: {
        nodes: [...state.canvas.nodes.filter((n) => !here(n)), ...nodes],
        edges: [...state.canvas.edges.filter((e) => !here(e)), ...edges],
        canvases: [...state.canvas.canvases.filter((c) => !here(c)), ...canvases],
      },
      sessions: [...state.sessions.filter((s) => !here(s)), ...sessions],
      fingerprints: [...state.fingerprints.filter((f) => !here(f)), ...fingerprints],
      nextFingerprintId,
    },
  };
}

/** The whole bundle is checked before anything is planned; the text says where it is wrong. */
export function checkProjectBundle(bundle: ProjectBundle): { ok: true; bundle: CheckedBundle } | { ok: false; error: string } {
  const parsed = projectBundleSchema.safeParse(bundle);
  if (parsed.success) return { ok: true, bundle: parsed.data };
  const issue = parsed.error.issues[0];
  return { ok: false, error: `invalid bundle at ${issue?.path.join('.') || '(root)'}: ${issue?.message ?? 'unknown'}` };
}
