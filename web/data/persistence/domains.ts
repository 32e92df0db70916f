// The persistence domains: one JSON envelope per domain under its own
// local-storage key, read and written whole, except a list domain stored per
// record (one envelope per record under `<storageKey>/<record id>`).

export const PersistenceDomainId = {
  PROJECTS: 'projects',
  CHAPTERS: 'chapters',
  SCENES: 'scenes',
  ACTS: 'acts',
  SCENE_RECORDS: 'scene-records',
  CODEX: 'codex',
  CANVAS: 'canvas',
  SESSIONS: 'sessions',
  FINGERPRINTS: 'fingerprints',
  AI_SETTINGS: 'ai-settings',
  SCENE_SNAPSHOTS: 'scene-snapshots',
  WRITING_PLANS: 'writing-plans',
  APPOINTMENTS: 'appointments',
  CODEX_CUSTOM_TYPES: 'codex-custom-types',
  TIMELINE: 'timeline',
  COMMENTS: 'comments',
  COMMENT_CATEGORIES: 'comment-categories',
} as const;

export type PersistenceDomainId = (typeof PersistenceDomainId)[keyof typeof PersistenceDomainId];

export const DOMAIN_KEY_PREFIX = 'quillstead:db:';

/** How another window's copy of the domain is merged with this window's. */
export type DomainShape = 'list' | 'object-of-lists' | 'object';

export interface DomainDescriptor<T = unknown> {
  id: string;
  storageKey: string;
  schemaVersion: number;
  validate: (value: unknown) => boolean;
  migrate: (fromVersion: number, data: unknown) => unknown;
  defaultValue: () => T;
  shape: DomainShape;
  /**
   * A list whose records each have a string `id`, stored one key per record
   * so a write touches only the records that changed (recordStore.ts).
   */
  storedPerRecord?: boolean;
}

export class DomainRegistry {
  private byId = new Map<string, DomainDescriptor>();

  register(descriptor: DomainDescriptor): void {
    this.byId.set(descriptor.id, descriptor);
  }

  get(id: string): DomainDescriptor | undefined {
    return this.byId.get(id);
  }

  /** In registration order, which is also the order of loading. */
  list(): DomainDescriptor[] {
    return [...this.byId.values()];
  }

  /** The domain a storage key belongs to: its own key, or one of its record keys. */
  byStorageKey(key: string): DomainDescriptor | undefined {
    if (!key.startsWith(DOMAIN_KEY_PREFIX)) return undefined;
    const rest = key.slice(DOMAIN_KEY_PREFIX.length);
    const whole = this.byId.get(rest);
    if (whole) return whole;
    const slash = rest.indexOf('/');
    const perRecord = slash > 0 ? this.byId.get(rest.slice(0, slash)) : undefined;
    return perRecord?.storedPerRecord ? perRecord : undefined;
  }
}

export function storageKeyFor(id: string): string {
  return `${DOMAIN_KEY_PREFIX}${id}`;
}

const isArray = (value: unknown): boolean => Array.isArray(value);
const isPlainObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);
const hasArrays =
  (...members: string[]) =>
  (value: unknown): boolean =>
    isPlainObject(value) && members.every((m) => Array.isArray(value[m]));

const keepData = (_fromVersion: number, data: unknown): unknown => data;

function listDomain(id: string): DomainDescriptor<unknown[]> {
  return {
    id,
    storageKey: storageKeyFor(id),
    schemaVersion: 1,
    validate: isArray,
    migrate: keepData,
    defaultValue: () => [],
    shape: 'list',
  };
}

/** Every record a plain object with its own string id: each needs a key of its own. */
function isListOfIdentifiedRecords(value: unknown): boolean {
  if (!Array.isArray(value)) return false;
  const ids = new Set<string>();
  for (const record of value) {
    const id = isPlainObject(record) ? record.id : undefined;
    if (typeof id !== 'string' || ids.has(id)) return false;
    ids.add(id);
  }
  return true;
}

function perRecordListDomain(id: string): DomainDescriptor<unknown[]> {
  return { ...listDomain(id), validate: isListOfIdentifiedRecords, storedPerRecord: true };
}

export function builtInDescriptors(): DomainDescriptor[] {
  const D = PersistenceDomainId;
  return [
    listDomain(D.PROJECTS),
    listDomain(D.CHAPTERS),
    listDomain(D.ACTS),
    // The scenes' metadata and texts grow with the manuscript; a save of one scene writes that scene's keys.
    perRecordListDomain(D.SCENES),
    perRecordListDomain(D.SCENE_RECORDS),
    listDomain(D.CODEX),
    {
      id: D.CANVAS,
      storageKey: storageKeyFor(D.CANVAS),
      schemaVersion: 1,
      validate: hasArrays('nodes', 'edges'),
      migrate: keepData,
      defaultValue: () => ({ nodes: [], edges: [] }),
      shape: 'object-of-lists',
    },
    listDomain(D.SESSIONS),
    listDomain(D.FINGERPRINTS),
    {
      id: D.AI_SETTINGS,
      storageKey: storageKeyFor(D.AI_SETTINGS),
      schemaVersion: 1,
      validate: isPlainObject,
      migrate: keepData,
      defaultValue: () => null,
      shape: 'object',
    },
    listDomain(D.SCENE_SNAPSHOTS),
    listDomain(D.WRITING_PLANS),
    listDomain(D.APPOINTMENTS),
    listDomain(D.CODEX_CUSTOM_TYPES),
    listDomain(D.COMMENTS),
    listDomain(D.COMMENT_CATEGORIES),
    {
      id: D.TIMELINE,
      storageKey: storageKeyFor(D.TIMELINE),
      schemaVersion: 1,
      validate: hasArrays('rows', 'placements'),
      migrate: keepData,
      defaultValue: () => ({ rows: [], placements: [] }),
      shape: 'object-of-lists',
    },
  ];
}

export function createDomainRegistry(descriptors: DomainDescriptor[] = builtInDescriptors()): DomainRegistry {
  const registry = new DomainRegistry();
  for (const descriptor of descriptors) registry.register(descriptor);
  return registry;
}

export const domainRegistry = createDomainRegistry();
