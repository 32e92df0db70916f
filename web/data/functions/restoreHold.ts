// Between a restore and the reload that follows it, nothing this window holds
// in memory may reach the store: every domain getter answers what is stored
// now, so a flush (the unload flush, an editor's last save) writes back the
// restored data unchanged. Other windows learn of the restore from the
// signal key, hold their writes the same way and reload.
import logger from '../../platform/logger';
import { readDomain } from '../persistence/storedDomains';
import { holdStoreWrites } from '../persistence/restoreGate';
import { onRestoreAppliedElsewhere } from '../persistence/stagedRestore';
import { dataEngine } from './context';
import { windowStorage } from './projectStorage';

export function holdWritesUntilReload(): void {
  // CRDT states and histories are written outside the engine: held too.
  holdStoreWrites();
  const engine = dataEngine();
  for (const descriptor of engine.registry.list()) {
    engine.registerDomainGetter(descriptor.id, () => {
      const stored = readDomain(descriptor, windowStorage());
      return stored.kind === 'ok' ? stored.value : descriptor.defaultValue();
    });
  }
}

let watching = false;

/** Once per window: a restore applied in another window holds this one and reloads it. */
export function reloadWhenRestoredElsewhere(reload: () => void = () => window.location.reload()): void {
  if (watching || typeof window === 'undefined') return;
  watching = true;
  onRestoreAppliedElsewhere(() => {
    logger.info('a restore was applied in another window; reloading', 'data');
    holdWritesUntilReload();
    reload();
  });
}
