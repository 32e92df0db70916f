// Case-insensitive containment search over the active project's records.
import type { LocalCanvasNode, LocalChapter, LocalCodexEntry, LocalScene } from '../../data/functions/types';

export const GROUP_LIMIT = 8;

export interface SceneResult {
  kind: 'scene';
  sceneId: string;
  title: string;
  chapterTitle: string;
}
export interface CodexResult {
  kind: 'codex';
  entryId: string;
  name: string;
  emoji: string;
  type: string;
}
export interface CanvasResult {
  kind: 'canvas';
  nodeId: string;
  canvasId?: string;
  label: string;
}
export interface TextResult {
  kind: 'text';
  sceneId: string;
  sceneTitle: string;
  chapterTitle: string;
  snippet: string;
}
export type SearchResult = SceneResult | CodexResult | CanvasResult | TextResult;

export interface SearchSources {
  scenes: readonly LocalScene[];
  chapters: readonly LocalChapter[];
  codex: readonly LocalCodexEntry[];
  canvasNodes: readonly LocalCanvasNode[];
}

export function normaliseQuery(input: string): string {
  return input.trim().toLowerCase();
}

const has = (value: unknown, query: string) => typeof value === 'string' && value.toLowerCase().includes(query);
const anyHas = (values: unknown, query: string) => Array.isArray(values) && values.some((v) => has(v, query));

export function matchRecords(sources: SearchSources, query: string): { scenes: SceneResult[]; codex: CodexResult[]; canvas: CanvasResult[] } {
  if (!query) return { scenes: [], codex: [], canvas: [] };
  const chapterTitles = new Map(sources.chapters.map((c) => [c.id, c.title]));
  const scenes = sources.scenes
    .filter((s) => has(s.title, query) || has(s.synopsis, query) || anyHas(s.tags, query))
    .slice(0, GROUP_LIMIT)
    .map<SceneResult>((s) => ({ kind: 'scene', sceneId: s.id, title: s.title, chapterTitle: chapterTitles.get(s.chapterId) ?? '' }));
  const codex = sources.codex
    .filter((e) => has(e.name, query) || has(e.description, query) || anyHas(e.tags, query) || anyHas(e.aliases, query))
    .slice(0, GROUP_LIMIT)
    .map<CodexResult>((e) => ({ kind: 'codex', entryId: e.id, name: e.name, emoji: e.emoji, type: e.type }));
  const canvas = sources.canvasNodes
    .filter((n) => has(n.data?.label, query) || customFieldValues(n).some((v) => has(v, query)))
    .slice(0, GROUP_LIMIT)
    .map<CanvasResult>((n) => ({ kind: 'canvas', nodeId: n.id, canvasId: n.canvasId, label: n.data?.label ?? '' }));
  return { scenes, codex, canvas };
}

/** The values of a node's custom fields ({label, value} pairs or a plain map). */
function customFieldValues(node: LocalCanvasNode): unknown[] {
  const fields = (node.data as Record<string, unknown> | undefined)?.customFields ?? (node.data as Record<string, unknown> | undefined)?.fields;
  if (Array.isArray(fields)) return fields.map((f) => (f && typeof f === 'object' ? (f as Record<string, unknown>).value : f));
  if (fields && typeof fields === 'object') return Object.values(fields);
  return [];
}

/** Codex type badge colours. */
export const CODEX_BADGE_TONE: Readonly<Record<string, string>> = {
  character: 'gold',
  location: 'blue',
  lore: 'sage',
  item: 'rust',
};
