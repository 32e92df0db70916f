// A checked archive turned into the keys a restore writes. Domains the archive
// has no list for keep what they hold; every CRDT state goes, replaced by the
// archive's, so no document older than the restored records can mask them;
// the writer memory is put back and marked to be written to its file.
import { CRDT_STATE_PREFIX } from '../crdt/localState';
import { dataEngine } from '../functions/context';
import { SCENE_HISTORY_KEY } from '../functions/projectStorage';
import { serializeEnvelope } from '../persistence/envelope';
import { readStoredDomain } from '../persistence/envelope';
import type { StagedRestore } from '../persistence/stagedRestore';
import type { BackupData } from './archive';
import { RestoreValidationError } from './archive';
import { CRDT_UPDATES_SUFFIX, DOMAIN_OF_LIST, WRITER_MEMORY_AHEAD_PREFIX, WRITER_MEMORY_PREFIX } from './lists';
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
    const stored = descriptor ? readStoredDomain(descriptor, storage.getItem(descriptor.storageKey)) : null;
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
  for (const [domain, value] of domainEntries(data, storage)) {
    const descriptor = dataEngine().getDomainDescriptor(domain)!;
    set[descriptor.storageKey] = serializeEnvelope(descriptor, value, savedAt).text;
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
  return { id, set, remove };
}
