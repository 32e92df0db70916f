// Which versions of a scene stay. A busy afternoon of autosaves must not push
// last week out: the newest are all kept, older ones thinned to one an hour
// for a day and one a day after that; named versions stay unless the list is
// over its bounds on named ones alone.

export interface ThinnableVersion {
  createdAt: number;
  label?: string | null;
  /** Stored size in characters. */
  size: number;
}

export const VERSIONS_KEPT = 50;
export const RECENT_KEPT_WHOLE = 20;
/** One scene's history never holds more than this many characters (about 4 MB in UTF-16). */
export const SCENE_HISTORY_BUDGET = 2_000_000;

const HOUR = 3_600_000;
const DAY = 24 * HOUR;

function bucketOf(createdAt: number, now: number): string {
  const age = now - createdAt;
  return age < DAY ? `h${Math.floor(createdAt / HOUR)}` : `d${Math.floor(createdAt / DAY)}`;
}

/** The versions kept, newest first; the newest one always stays. */
export function thinVersions<T extends ThinnableVersion>(versions: readonly T[], now: number, budget = SCENE_HISTORY_BUDGET): T[] {
  const newestFirst = [...versions].sort((a, b) => b.createdAt - a.createdAt);
  const seen = new Set<string>();
  const kept = newestFirst.filter((version, index) => {
    if (index < RECENT_KEPT_WHOLE || version.label) return true;
    const bucket = bucketOf(version.createdAt, now);
    if (seen.has(bucket)) return false;
    seen.add(bucket);
    return true;
  });
  let size = kept.reduce((sum, v) => sum + v.size, 0);
  // Over a bound: the oldest unnamed versions go first, then the oldest named.
  const dropOrder = [...kept.keys()].reverse().sort((a, b) => Number(!!kept[a].label) - Number(!!kept[b].label));
  const dropped = new Set<number>();
  for (const index of dropOrder) {
    if (kept.length - dropped.size <= VERSIONS_KEPT && size <= budget) break;
    if (index === 0) continue;
    dropped.add(index);
    size -= kept[index].size;
  }
  return kept.filter((_, index) => !dropped.has(index));
}
