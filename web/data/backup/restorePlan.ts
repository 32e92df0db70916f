// A checked archive turned into the keys a restore writes. Domains the archive
// has no list for keep what they hold; every CRDT state goes, replaced by the
// archive's, so no document older than the restored records can mask them;
// the writer memory is put back and marked to be written to its file.
import { CRDT_STATE_PREFIX, CRDT_UPDATES_SUFFIX } from '../crdt/localState';
import { dataEngine } from '../functions/context';
import { SCENE_HISTORY_KEY } from '../functions/projectStorage';
import { domainWrites, readDomain } from '../persistence/storedDomains';
import type { StagedRestore } from '../persistence/stagedRestore';
import type { BackupData } from './archive';
import { RestoreValidationError } from './archive';
import { DOMAIN_OF_LIST, WRITER_MEMORY_AHEAD_PREFIX, WRITER_MEMORY_PREFIX } from './lists';
import type { DataListName } from './records';
import { storageKeys } from '../storageKeys';

export interface DomainCheck {
  domain: string;
  valid: boolean;
  reason?: string;
}

interface CanvasList {
  nodes: unknown[];
  edges: unknown[];
}

/** The domain entries of the archive, in restore order, each with its new value. */
function domainEntries(data: BackupData, storage: Storage): [string, unknown][] {
  const entries: [string, unknown][] = [];
  for (const [name, domain] of Object.entries(DOMAIN_OF_LIST)) {
    const value = data[name as DataListName];
    if (value !== undefined) entries.push([domain, value]);
  }
  const perProject = data.canvas as CanvasList[];
  let canvases = data.canvases;
  if (canvases === undefined) {
    // An archive without the canvas list keeps the boards the writer has now.
    const descriptor = dataEngine().getDomainDescriptor('canvas');
    const stored = descriptor ? readDomain(descriptor, storage) : null;
    canvases = stored?.kind === 'ok' ? ((stored.value as { canvases?: unknown[] }).canvases ?? []) : [];
  }
  entries.push(['canvas', { nodes: perProject.flatMap((c) => c.nodes), edges: perProject.flatMap((c) => c.edges), canvases }]);
  return entries;
}

export function validateForRestore(data: BackupData, storage: Storage): DomainCheck[] {
  return domainEntries(data, storage).map(([domain, value]) => {
    const descriptor = dataEngine().getDomainDescriptor(domain);
    if (!descriptor) return { domain, valid: false, reason: 'unregistered domain' };
    return descriptor.validate(value) ? { domain, valid: true } : { domain, valid: false, reason: 'validation failed' };
  });
}

export function planRestore(data: BackupData, storage: Storage, id: string, savedAt: string): StagedRestore {
  const invalid = validateForRestore(data, storage).filter((c) => !c.valid);
  if (invalid.length > 0) {
    throw new RestoreValidationError(
      'invalid-data',
      `Restore validation failed for domains: ${invalid.map((c) => `${c.domain} (${c.reason})`).join(', ')}`,
    );
  }
  const set: Record<string, string> = {};
  // A domain stored per record also drops the keys of records the archive does not hold.
  const domainRemovals: string[] = [];
  for (const [domain, value] of domainEntries(data, storage)) {
    const writes = domainWrites(dataEngine().getDomainDescriptor(domain)!, value, savedAt, storage);
    Object.assign(set, writes.set);
    domainRemovals.push(...writes.remove);
  }
  const remove = storageKeys(storage).filter((key) => key.startsWith(CRDT_STATE_PREFIX) && key !== SCENE_HISTORY_KEY);
  for (const [docKey, state] of Object.entries((data.crdtStates ?? {}) as Record<string, unknown>)) {
    set[`${CRDT_STATE_PREFIX}${docKey}`] = JSON.stringify(state);
  }
  for (const [docKey, log] of Object.entries((data.crdtUpdateLogs ?? {}) as Record<string, unknown>)) {
    set[`${CRDT_STATE_PREFIX}${docKey}${CRDT_UPDATES_SUFFIX}`] = JSON.stringify(log);
  }
  for (const [projectId, text] of Object.entries((data.writerMemory ?? {}) as Record<string, string>)) {
    set[`${WRITER_MEMORY_PREFIX}${projectId}`] = text;
    set[`${WRITER_MEMORY_AHEAD_PREFIX}${projectId}`] = '1';
  }
  return { id, set, remove: [...domainRemovals, ...remove] };
}
