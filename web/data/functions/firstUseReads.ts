// Domains read at their first use instead of at start.
import { dataEngine, state, type DomainName } from './context';
import type { SceneRecord } from './types';

/**
 * The scene texts are most of a manuscript's stored bytes, and no start-up
 * step needs them: they are read at their first use instead of at start.
 */
export const READ_AT_FIRST_USE: readonly DomainName[] = ['scene-records'];

/**
 * Makes `state.sceneRecords` read its domain when first touched, unless it
 * starts with `known` (the seed); whatever is assigned to it later (a
 * restore, another window's copy) counts as read.
 */
export function readSceneRecordsAtFirstUse(known: Map<string, SceneRecord> | null): void {
  let records = known;
  Object.defineProperty(state, 'sceneRecords', {
    configurable: true,
    enumerable: true,
    get(): Map<string, SceneRecord> {
      if (records === null) dataEngine().ensureDomainLoaded('scene-records');
      // Only an engine that knows no such domain leaves it unread.
      records ??= new Map();
      return records;
    },
    set(value: Map<string, SceneRecord>) {
      records = value;
    },
  });
}
