import type { Dictionary } from './deepMerge';

export type TranslationValues = Record<string, unknown>;

const PLACEHOLDER = /\{([A-Za-z0-9_]+)\}/g;

function lookup(dictionary: Dictionary | undefined, segments: string[]): string | undefined {
  let node: string | Dictionary | undefined = dictionary;
  for (const segment of segments) {
    if (typeof node !== 'object' || node === null || !Object.prototype.hasOwnProperty.call(node, segment)) {
      return undefined;
    }
    node = node[segment];
  }
  return typeof node === 'string' ? node : undefined;
}

/** Fills each {name} that `values` gives; a missing or null value keeps the placeholder visible. */
export function fillPlaceholders(text: string, values: TranslationValues): string {
  return text.replace(PLACEHOLDER, (whole, name: string) => {
    const value = Object.prototype.hasOwnProperty.call(values, name) ? values[name] : undefined;
    return value === undefined || value === null ? whole : String(value);
  });
}

export function lastKeySegment(key: string): string {
  const dot = key.lastIndexOf('.');
  return dot === -1 ? key : key.slice(dot + 1);
}

/**
 * Looks a dotted key up in the locale's dictionary, then in English; a key
 * neither knows shows its last segment, so no label is ever empty.
 */
export function translate(
  dictionary: Dictionary | undefined,
  english: Dictionary,
  key: string,
  values?: TranslationValues,
): string {
  const segments = key.split('.');
  const text = lookup(dictionary, segments) ?? lookup(english, segments);
  if (text === undefined) return lastKeySegment(key);
  return values ? fillPlaceholders(text, values) : text;
}
