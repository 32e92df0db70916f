// Filling the window's memory from the persistence engine once per window:
// a restore left half done is finished, the stored domains (or the tutorial
// seed on a true first run) are read, older layouts migrated, and the engine
// is given its way into this memory.
import logger from '../../platform/logger';
import { changed, dataEngine, replaceState, type DomainName } from './context';
import { registerDomainsWithEngine } from './domainExchange';
import { dataLayerStart, isTrueFirstRun } from './firstRun';
import { READ_AT_FIRST_USE, readSceneRecordsAtFirstUse } from './firstUseReads';
import { migrateCanvasIds, migrateLegacyCustomTypes } from './migrations';
import { windowStorage } from './projectStorage';
import { reloadWhenRestoredElsewhere } from './restoreHold';
import { SEEDED, fillFromStorage } from './seeding';
import { applyStagedRestore } from '../persistence/stagedRestore';
import { noteRestoreMarker } from '../persistence/restoreGate';

const CONTEXT = 'data';

/** A restore the program was stopped in the middle of is finished before anything is read. */
function finishStagedRestore(): void {
  const storage = windowStorage();
  if (!storage) return;
  try {
    const staged = applyStagedRestore(storage);
    if (staged) logger.info(`finished the restore ${staged.id} left at the last start`, CONTEXT);
  } catch (error) {
    logger.error('a restore left at the last start could not be finished', CONTEXT, { error });
  }
}

/** Loads every domain into memory (the scene texts when first used); later calls do nothing. */
export function startDataLayer(): void {
  if (dataLayerStart.started) return;
  dataLayerStart.started = true;
  finishStagedRestore();
  const storage = windowStorage();
  if (storage) noteRestoreMarker(storage);
  reloadWhenRestoredElsewhere();
  const engine = dataEngine();
  const firstRun = isTrueFirstRun(windowStorage()) && dataLayerStart.earlierData !== true;
  const next = fillFromStorage(engine.loadAllDomains({ readLater: firstRun ? [] : READ_AT_FIRST_USE }), firstRun);
  const canvasMigrated = migrateCanvasIds(next.canvas);
  const typesMigrated = migrateLegacyCustomTypes(next);
  replaceState(next);
  readSceneRecordsAtFirstUse(firstRun ? next.sceneRecords : null);
  registerDomainsWithEngine();

  const marks: DomainName[] = [];
  // The seed is written at once, so the next start finds it stored and an
  // emptied list is never mistaken for a fresh profile.
  if (firstRun) marks.push(...SEEDED);
  if (canvasMigrated) marks.push('canvas');
  if (typesMigrated) marks.push('codex-custom-types');
  if (marks.length > 0) changed([...new Set(marks)]);
  if (firstRun) void engine.flushIfFirstRun();
}

/** Every data function calls this first; the start happens on first use. */
export function ensureStarted(): void {
  if (!dataLayerStart.started) startDataLayer();
}
