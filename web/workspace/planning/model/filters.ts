// The scene filters of one project: their stored form, which scenes pass
// them and what each chip offers.
import type { LocalScene } from '@/data/functions/types';

export type FilterMetaType = 'status' | 'act' | 'pov';
export type CodexKind = 'character' | 'location' | 'lore' | 'item';
export const CODEX_KINDS: readonly CodexKind[] = ['character', 'location', 'lore', 'item'];

export interface SceneFilter {
  id: string;
  metaType?: FilterMetaType;
  codexType?: CodexKind;
  label: string;
  value: string;
  isCustom?: boolean;
}

/** What the "+ Filter" menu offers, in its order; the label is the stored, shown name. */
export const FILTER_KINDS = [
  { key: 'status', labelKey: 'planning.filterStatus', label: 'Status', make: { metaType: 'status' } },
  { key: 'act', labelKey: 'planning.filterAct', label: 'Act', make: { metaType: 'act' } },
  { key: 'pov', labelKey: 'planning.filterPov', label: 'POV', make: { metaType: 'pov' } },
  { key: 'character', labelKey: 'planning.filterCharacters', label: 'Characters', make: { codexType: 'character' } },
  { key: 'location', labelKey: 'planning.filterLocations', label: 'Locations', make: { codexType: 'location' } },
  { key: 'lore', labelKey: 'planning.filterLore', label: 'Lore', make: { codexType: 'lore' } },
  { key: 'item', labelKey: 'planning.filterItems', label: 'Items', make: { codexType: 'item' } },
  { key: 'custom', labelKey: 'planning.filterCustom', label: 'Custom', make: { isCustom: true } },
] as const satisfies readonly { key: string; labelKey: string; label: string; make: Partial<SceneFilter> }[];

export type FilterKindKey = (typeof FILTER_KINDS)[number]['key'];

export const CUSTOM_FILTER_LABEL = 'Custom';
export const ANY_VALUE = 'all';

export function filtersStorageKey(projectId: string): string {
  return `planning-filters-${projectId}`;
}

function randomBase36(length: number): string {
  let out = '';
  while (out.length < length) out += Math.random().toString(36).slice(2);
  return out.slice(0, length);
}

export function makeFilterId(now: number = Date.now()): string {
  return `filter-${now}-${randomBase36(5)}`;
}

export function newFilter(kind: FilterKindKey, id: string = makeFilterId()): SceneFilter {
  const found = FILTER_KINDS.find((k) => k.key === kind)!;
  return { id, label: found.label, value: ANY_VALUE, ...found.make };
}

function isFilter(value: unknown): value is SceneFilter {
  if (!value || typeof value !== 'object') return false;
  const f = value as Record<string, unknown>;
  return typeof f.id === 'string' && typeof f.label === 'string' && typeof f.value === 'string';
}

/** The stored filters; a missing or unreadable value, or an unreadable entry, gives none. */
export function readFilters(storage: Pick<Storage, 'getItem'>, projectId: string): SceneFilter[] {
  try {
    const parsed: unknown = JSON.parse(storage.getItem(filtersStorageKey(projectId)) ?? '[]');
    return Array.isArray(parsed) ? parsed.filter(isFilter) : [];
  } catch {
    return [];
  }
}

export function writeFilters(storage: Pick<Storage, 'setItem'>, projectId: string, filters: readonly SceneFilter[]): void {
  try {
    storage.setItem(filtersStorageKey(projectId), JSON.stringify(filters));
  } catch {
    // A full or blocked storage only costs the filters' memory across visits.
  }
}

function hasTag(scene: LocalScene, value: string): boolean {
  const wanted = value.toLowerCase();
  return (scene.tags ?? []).some((tag) => String(tag).toLowerCase() === wanted);
}

export function filterPasses(filter: SceneFilter, scene: LocalScene): boolean {
  if (filter.value === ANY_VALUE || filter.value === '') return true;
  if (filter.metaType === 'status') return scene.status === filter.value;
  if (filter.metaType === 'act') return String(scene.act) === filter.value;
  if (filter.metaType === 'pov') return scene.pov === filter.value;
  if (filter.codexType === 'character') return scene.pov === filter.value;
  // Custom filters and the other codex kinds match a tag.
  return hasTag(scene, filter.value);
}

/** The scenes that pass every filter, in the given order. */
export function visibleScenes(scenes: readonly LocalScene[], filters: readonly SceneFilter[]): LocalScene[] {
  return scenes.filter((scene) => filters.every((f) => filterPasses(f, scene)));
}

/** The distinct points of view of the scenes, sorted. */
export function distinctPovs(scenes: readonly LocalScene[]): string[] {
  return [...new Set(scenes.map((s) => s.pov).filter((pov): pov is string => typeof pov === 'string' && pov !== ''))].sort((a, b) =>
    a.localeCompare(b),
  );
}

export type CodexNames = Record<CodexKind, string[]>;

export function emptyCodexNames(): CodexNames {
  return { character: [], location: [], lore: [], item: [] };
}

/** Entry names grouped by the four kinds the filters know; other types are left out. */
export function groupCodexNames(entries: readonly { type: string; name: string }[]): CodexNames {
  const names = emptyCodexNames();
  for (const entry of entries) {
    if ((CODEX_KINDS as readonly string[]).includes(entry.type)) names[entry.type as CodexKind].push(entry.name);
  }
  return names;
}

/** What the custom chip's two fields show: the defaults as empty fields. */
export function customFields(filter: SceneFilter): { label: string; value: string } {
  return { label: filter.label === CUSTOM_FILTER_LABEL ? '' : filter.label, value: filter.value === ANY_VALUE ? '' : filter.value };
}

/** The custom chip's edit: clearing both fields restores "Custom" and "all". */
export function editCustomFilter(filter: SceneFilter, label: string, value: string): SceneFilter {
  if (label === '' && value === '') return { ...filter, label: CUSTOM_FILTER_LABEL, value: ANY_VALUE };
  return { ...filter, label, value };
}

export const FILTER_ACT_VALUES = ['1', '2', '3'] as const;
