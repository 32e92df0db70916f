// Whether this start is a true first run: no stored domain at all, and no
// sign that the profile held the writer's data anywhere else. Only a true
// first run is given the tutorial seed.
import logger from '../../platform/logger';
import { domainHasStoredText } from '../persistence/storedDomains';
import { dataEngine } from './context';
import { windowStorage } from './projectStorage';

const CONTEXT = 'data';

/** Where this window's data layer stands: it starts once per window. */
export const dataLayerStart: {
  started: boolean;
  /**
   * Whether this profile held the writer's data somewhere besides the local
   * domains (the native database, automatic backups): null until asked. A store
   * that lost its domains (damaged, recovered empty) must not be taken for a
   * first run, or the tutorial would be seeded over the writer's profile.
   */
  earlierData: boolean | null;
} = { started: false, earlierData: null };

export interface EarlierDataProbe {
  /** The native database's count of projects (0 outside the desktop program). */
  nativeProjectCount(): Promise<number>;
  /** Whether the data directory's `backups` folder holds any file. */
  backupsPresent(): Promise<boolean>;
}

/**
 * A fresh profile has no stored domain at all. Only then does the tutorial
 * arrive; a list the writer emptied (or one that could not be read) stays as it
 * is, so deleted tutorial records never come back. Whether a domain's text is
 * there is all this needs: each text is parsed once, by the load that follows
 * (a large manuscript's scene texts take a while). The engine of a window
 * reads the window's local storage, as this does.
 */
export function isTrueFirstRun(storage: Storage | null): boolean {
  return dataEngine()
    .registry.list()
    .every((descriptor) => !domainHasStoredText(descriptor, storage));
}

/**
 * Asked once before the first start of the data layer, when the local domains
 * hold nothing: answers whether the profile had data elsewhere. A probe that
 * fails counts as no evidence.
 */
export async function checkForEarlierData(probe: EarlierDataProbe): Promise<boolean> {
  if (dataLayerStart.started || !isTrueFirstRun(windowStorage())) return dataLayerStart.earlierData ?? false;
  const [projects, backups] = await Promise.all([
    probe.nativeProjectCount().catch(() => 0),
    probe.backupsPresent().catch(() => false),
  ]);
  const earlierData = projects > 0 || backups;
  dataLayerStart.earlierData = earlierData;
  if (earlierData) {
    logger.warn(
      `local data is missing, but this profile had data (${projects} project(s) in the native database${backups ? ', automatic backups' : ''}): the tutorial is not seeded`,
      CONTEXT,
    );
  }
  return earlierData;
}

/** True when this start found no local data although the profile had some. */
export function localDataMissing(): boolean {
  return dataLayerStart.earlierData === true;
}
