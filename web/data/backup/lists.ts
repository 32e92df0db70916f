// Which stored domain each list of a backup's data comes from and goes back to.
import type { DataListName } from './records';

/** Lists that map one to one onto a domain. Canvas nodes and edges are split per project. */
export const DOMAIN_OF_LIST: Readonly<Partial<Record<DataListName, string>>> = {
  projects: 'projects',
  chapters: 'chapters',
  scenes: 'scenes',
  sceneContent: 'scene-records',
  codexEntries: 'codex',
  writingSessions: 'sessions',
  fingerprintSnapshots: 'fingerprints',
  acts: 'acts',
  codexCustomTypes: 'codex-custom-types',
  timeline: 'timeline',
  comments: 'comments',
  commentCategories: 'comment-categories',
  sceneSnapshots: 'scene-snapshots',
  writingPlans: 'writing-plans',
  appointments: 'appointments',
};

/** The preference keys copied into every archive as their raw stored text. */
export const PREFERENCE_KEYS = [
  'quillstead:locale',
  'quillstead:theme',
  'quillstead:codex:view',
  'quillstead:codex:sort',
  'quillstead:canvasEdgeType',
  'canvasPanZoom',
  'editorRightPanelOrder',
  'planning_filters',
  'quillstead:app-settings',
] as const;

export const WRITER_MEMORY_PREFIX = 'qs_writer_memory_';
export const WRITER_MEMORY_AHEAD_PREFIX = 'qs_writer_memory_ahead_';
