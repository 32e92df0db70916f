// The six kinds of thing the World-Building Scan sorts names into.
export const SCAN_TYPES = ['character', 'location', 'object', 'concept', 'faction', 'unknown'] as const;
export type ScanType = (typeof SCAN_TYPES)[number];

const BY_ENTRY_TYPE: Readonly<Record<string, ScanType>> = {
  character: 'character',
  location: 'location',
  item: 'object',
  lore: 'concept',
};

/**
 * The scan type of an entry type. A custom type named after a scan type
 * (in the singular or the plural: "Faction", "Factions") takes it.
 */
export function codexScanType(entryType: string | null | undefined): ScanType {
  const type = (entryType ?? '').trim();
  if (BY_ENTRY_TYPE[type]) return BY_ENTRY_TYPE[type];
  const lower = type.toLowerCase();
  const singular = lower.endsWith('s') ? lower.slice(0, -1) : lower;
  for (const candidate of [lower, singular]) {
    if ((SCAN_TYPES as readonly string[]).includes(candidate) && candidate !== 'unknown') return candidate as ScanType;
  }
  return 'unknown';
}
