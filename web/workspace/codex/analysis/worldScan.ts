// The World-Building Scan: capitalised names in the text, matched against the
// codex, with the undocumented ones and likely name variants. The text is
// read line by line, so a long manuscript can be fed in pieces.
import type { CodexEntryRef } from './dialogue';
import { codexScanType, SCAN_TYPES, type ScanType } from './scanTypes';
import { contentLines, stripMarkup } from './sceneLines';

export interface DetectedEntity {
  surface: string;
  normalised: string;
  type: ScanType;
  count: number;
  codexId: string | null;
  isNew: boolean;
}

export interface WorldInconsistency {
  type: ScanType;
  description: string;
  severity: 'warning' | 'suggestion';
  /** The name found in the text (absent for the suggestion). */
  entity?: string;
  /** The codex entry the warning concerns, so it can be shown on that entry. */
  codexId?: string;
}

export interface WorldScanResult {
  sceneId: string;
  detectedEntities: DetectedEntity[];
  newEntities: DetectedEntity[];
  inconsistencies: WorldInconsistency[];
  suggestions: string[];
  codexCoverage: Record<ScanType, { inCodex: number; detected: number }>;
}

const WEEKDAYS = 'Monday Tuesday Wednesday Thursday Friday Saturday Sunday';
const MONTHS = 'January February March April May June July August September October November December';
const STOP_WORDS = new Set(
  (
    'The He She It They We You I A An But And Or So Yet For Nor Both Either Then When Where Who Which What How Why ' +
    'This That These Those My Your His Her Our Their Its Some Any All Each Every No Not Just Still Even Only Also Now ' +
    `Here There Up Down In Out Over Under Again Once Very Too More Most Less Few Many Much ${WEEKDAYS} ${MONTHS}`
  ).split(' '),
);

const NAME_WORD = String.raw`\p{Lu}\p{Ll}{2,}`;
/** One to four capitalised words, whole words, not at the start of a sentence. */
const CANDIDATE = new RegExp(String.raw`(?<![.!?]\s)(?<![\p{L}\p{N}'’])${NAME_WORD}(?:\s${NAME_WORD}){0,3}(?![\p{L}\p{N}])`, 'gu');
const PLACE_WORDS = 'in|at|to|from|toward|through|across|beyond|within|inside|outside';
const PLACE_HINT = new RegExp(
  String.raw`(?<![\p{L}\p{N}])(?:${PLACE_WORDS})\s(?:the\s)?(\p{Lu}\p{Ll}+(?:\s\p{Lu}\p{Ll}+){0,2})(?![\p{L}\p{N}])`,
  'gu',
);
const VARIANT_LENGTH_GAP = 8;
const SUGGESTED_ENTITIES = 5;

interface Lookups {
  byName: Map<string, CodexEntryRef>;
  byAlias: Map<string, CodexEntryRef>;
}

function lookups(entries: readonly CodexEntryRef[]): Lookups {
  const byName = new Map<string, CodexEntryRef>();
  const byAlias = new Map<string, CodexEntryRef>();
  for (const entry of entries) {
    const name = (entry.name ?? '').trim().toLowerCase();
    if (name && !byName.has(name)) byName.set(name, entry);
    for (const alias of entry.aliases ?? []) {
      const key = typeof alias === 'string' ? alias.trim().toLowerCase() : '';
      if (key && !byAlias.has(key)) byAlias.set(key, entry);
    }
  }
  return { byName, byAlias };
}

export class WorldScanner {
  private readonly counts = new Map<string, number>();
  private readonly placeHints = new Set<string>();
  private readonly known: Lookups;
  /** Lines are joined by a single space, so a line after one that ends a sentence starts a sentence. */
  private afterSentenceEnd = false;

  constructor(private readonly entries: readonly CodexEntryRef[]) {
    this.known = lookups(entries);
  }

  private isKnown(surface: string): boolean {
    const key = surface.toLowerCase();
    return this.known.byName.has(key) || this.known.byAlias.has(key);
  }

  /**
   * "When Mara" or "Then The Guild" in mid-sentence is the name after its
   * leading stop word, unless the whole run is a codex name ("The Blue Lantern").
   */
  private nameOf(run: string): string | null {
    if (this.isKnown(run)) return run;
    const words = run.split(' ');
    while (words.length && STOP_WORDS.has(words[0])) words.shift();
    const name = words.join(' ');
    return name.length > 2 && !STOP_WORDS.has(name) ? name : null;
  }

  addLine(line: string): void {
    const text = stripMarkup(line).replace(/\s+/g, ' ').trim();
    if (!text) return;
    const scanned = this.afterSentenceEnd ? `. ${text}` : text;
    for (const match of scanned.matchAll(CANDIDATE)) {
      const name = this.nameOf(match[0]);
      if (name) this.counts.set(name, (this.counts.get(name) ?? 0) + 1);
    }
    for (const match of text.matchAll(PLACE_HINT)) {
      if (!STOP_WORDS.has(match[1])) this.placeHints.add(match[1]);
    }
    this.afterSentenceEnd = /[.!?]$/.test(text);
  }

  addText(text: string): void {
    for (const line of contentLines(text)) this.addLine(line);
  }

  result(sceneId: string): WorldScanResult {
    const detectedEntities: DetectedEntity[] = [...this.counts].map(([surface, count]) => {
      const normalised = surface.toLowerCase();
      const entry = this.known.byName.get(normalised) ?? this.known.byAlias.get(normalised) ?? null;
      const type: ScanType = entry ? codexScanType(entry.type) : this.placeHints.has(surface) ? 'location' : 'unknown';
      return { surface, normalised, type, count, codexId: entry?.id ?? null, isNew: entry === null };
    });
    const newEntities = detectedEntities.filter((entity) => entity.isNew && entity.count >= 2);
    const inconsistencies: WorldInconsistency[] = [];
    for (const entity of newEntities) {
      for (const entry of this.entries) {
        const name = (entry.name ?? '').toLowerCase();
        if (!name || name === entity.normalised) continue;
        if (!name.includes(entity.normalised) && !entity.normalised.includes(name)) continue;
        if (Math.abs(name.length - entity.normalised.length) >= VARIANT_LENGTH_GAP) continue;
        inconsistencies.push({
          type: codexScanType(entry.type),
          description: `"${entity.surface}" may be a variant of Codex entry "${entry.name}". Verify or add alias.`,
          severity: 'warning',
          entity: entity.surface,
          codexId: entry.id,
        });
      }
    }
    const unnamedKinds = detectedEntities.filter((entity) => entity.type === 'character' || entity.type === 'unknown').length;
    if (unnamedKinds > 3 && !this.entries.some((entry) => entry.type === 'character')) {
      inconsistencies.push({
        type: 'character',
        description: 'Scene contains multiple named entities but project Codex has no characters. Consider adding character profiles.',
        severity: 'suggestion',
      });
    }
    const suggestions = newEntities
      .slice(0, SUGGESTED_ENTITIES)
      .map((entity) => `"${entity.surface}" appears ${entity.count}× — consider adding a ${entity.type === 'unknown' ? 'entity' : entity.type} Codex entry.`);
    return { sceneId, detectedEntities, newEntities, inconsistencies, suggestions, codexCoverage: this.coverage(detectedEntities) };
  }

  private coverage(detected: readonly DetectedEntity[]): WorldScanResult['codexCoverage'] {
    return emptyCoverage((type) => ({
      inCodex: this.entries.filter((entry) => codexScanType(entry.type) === type).length,
      detected: detected.filter((entity) => entity.type === type).length,
    }));
  }
}

function emptyCoverage(of: (type: ScanType) => { inCodex: number; detected: number } = () => ({ inCodex: 0, detected: 0 })) {
  return Object.fromEntries(SCAN_TYPES.map((type) => [type, of(type)])) as WorldScanResult['codexCoverage'];
}

export function scanWorldBuilding(sceneId: string, text: string, entries: readonly CodexEntryRef[]): WorldScanResult {
  if (!sceneId || !text) {
    return { sceneId: sceneId || 'unknown', detectedEntities: [], newEntities: [], inconsistencies: [], suggestions: [], codexCoverage: emptyCoverage() };
  }
  const scanner = new WorldScanner(entries);
  for (const line of text.split('\n')) scanner.addLine(line);
  return scanner.result(sceneId);
}
