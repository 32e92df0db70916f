// Restoring a JSON data file over the current data: every record checked
// first, a safety copy taken, and a file that would empty a domain that holds
// data refused unless the writer confirmed it.
import {
  dbRestoreWorkDomains,
  dbSnapshotWorkDomains,
  takeSafetyBackup,
  type WorkDomainName,
} from '../../../data/functions';

type Entry = Record<string, unknown>;

const isEntry = (value: unknown): value is Entry => typeof value === 'object' && value !== null && !Array.isArray(value);

/** Ids end up in storage keys and file names: plain ids only. */
const PLAIN_ID = /^[A-Za-z0-9_-]{1,128}$/;
const ID_FIELDS = ['id', 'projectId', 'chapterId', 'sceneId', 'canvasId'];

function checkIds(record: Entry, where: string): void {
  for (const field of ID_FIELDS) {
    const value = record[field];
    if (value === undefined || value === null) continue;
    const plain = typeof value === 'string' ? PLAIN_ID.test(value) : Number.isSafeInteger(value) && (value as number) >= 0;
    if (!plain) throw new Error(`${where}: ${field} is not a plain id`);
  }
}

function recordList(value: unknown, where: string): Entry[] {
  if (value === undefined) return [];
  if (!Array.isArray(value)) throw new Error(`${where} is not a list`);
  value.forEach((record, i) => {
    if (!isEntry(record)) throw new Error(`${where}[${i}] is not a record`);
    checkIds(record, `${where}[${i}]`);
  });
  return value as Entry[];
}

/** Members every data file names (a missing one restores as empty). */
const CORE: [string, WorkDomainName][] = [
  ['projects', 'projects'],
  ['chapters', 'chapters'],
  ['scenes', 'scenes'],
  ['sceneContent', 'scene-records'],
  ['codexEntries', 'codex'],
  ['writingSessions', 'sessions'],
  ['fingerprintSnapshots', 'fingerprints'],
];
/** Members an older file may not have: their domains are replaced only when present. */
const EXTRA: [string, WorkDomainName][] = [
  ['acts', 'acts'],
  ['comments', 'comments'],
  ['commentCategories', 'comment-categories'],
  ['writingPlans', 'writing-plans'],
  ['appointments', 'appointments'],
  ['codexCustomTypes', 'codex-custom-types'],
];

function canvasOf(value: unknown) {
  const entries = recordList(value, 'canvas');
  const gather = (key: string) => entries.flatMap((e, i) => recordList(e[key], `canvas[${i}].${key}`));
  return { nodes: gather('nodes'), edges: gather('edges'), canvases: gather('canvases') };
}

function timelineOf(value: unknown) {
  if (!isEntry(value)) throw new Error('timeline is not a record');
  return { rows: recordList(value.rows ?? [], 'timeline.rows'), placements: recordList(value.placements ?? [], 'timeline.placements') };
}

export interface RestorePlan {
  entries: [WorkDomainName, unknown][];
  /** Domains that hold data now and would be left empty. */
  emptied: WorkDomainName[];
}

function isEmptyDomain(value: unknown): boolean {
  if (Array.isArray(value)) return value.length === 0;
  if (isEntry(value)) return Object.values(value).every((v) => !Array.isArray(v) || v.length === 0);
  return true;
}

/** Throws with the first fault found; nothing is changed. */
export function planJsonRestore(raw: unknown): RestorePlan {
  if (!isEntry(raw) || !Array.isArray(raw.projects)) throw new Error('Not a Quillstead backup (missing projects array)');
  const entries: [WorkDomainName, unknown][] = CORE.map(([member, domain]) => [domain, recordList(raw[member], member)]);
  entries.push(['canvas', canvasOf(raw.canvas)]);
  for (const [member, domain] of EXTRA) if (raw[member] !== undefined) entries.push([domain, recordList(raw[member], member)]);
  if (raw.timeline !== undefined) entries.push(['timeline', timelineOf(raw.timeline)]);
  const current = dbSnapshotWorkDomains();
  const emptied = entries.filter(([domain, value]) => isEmptyDomain(value) && !isEmptyDomain(current[domain])).map(([d]) => d);
  return { entries, emptied };
}

export class RestoreWouldEmptyError extends Error {
  constructor(readonly domains: WorkDomainName[]) {
    super(`This file would empty: ${domains.join(', ')}`);
    this.name = 'RestoreWouldEmptyError';
  }
}

export interface JsonRestoreOptions {
  /** The writer agreed to empty these domains. */
  confirmEmptying?: boolean;
}

/** The safety copy's location; throws (and changes nothing) on a bad file, a refused emptying or no safety copy. */
export async function applyJsonRestore(raw: unknown, options: JsonRestoreOptions = {}): Promise<string> {
  const plan = planJsonRestore(raw);
  if (plan.emptied.length > 0 && !options.confirmEmptying) throw new RestoreWouldEmptyError(plan.emptied);
  const safety = await takeSafetyBackup('pre-import');
  dbRestoreWorkDomains(plan.entries);
  return safety.where;
}
