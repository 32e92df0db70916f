// The persistence domains: one JSON envelope per domain under its own
// local-storage key, read and written whole.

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

  byStorageKey(key: string): DomainDescriptor | undefined {
    if (!key.startsWith(DOMAIN_KEY_PREFIX)) return undefined;
    return this.byId.get(key.slice(DOMAIN_KEY_PREFIX.length));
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

export function builtInDescriptors(): DomainDescriptor[] {
  const D = PersistenceDomainId;
  return [
    listDomain(D.PROJECTS),
    listDomain(D.CHAPTERS),
    listDomain(D.ACTS),
    listDomain(D.SCENES),
    listDomain(D.SCENE_RECORDS),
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
