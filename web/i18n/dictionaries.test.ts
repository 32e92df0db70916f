import type { Dictionary } from './deepMerge';
import { englishDictionary, loadDictionary } from './dictionaries';
import ar from './dictionaries/ar';
import ru from './dictionaries/ru';
import ua from './dictionaries/ua';
import zh from './dictionaries/zh';
import { LOCALE_IDS, type LocaleId } from './locales';

// Each locale's own texts, before English fills their gaps.
const ownDictionaries: Record<Exclude<LocaleId, 'en'>, Dictionary> = { ru, ua, zh, ar };

function flatten(dictionary: Dictionary, prefix = ''): Map<string, string> {
  const texts = new Map<string, string>();
  for (const [key, value] of Object.entries(dictionary)) {
    const path = prefix ? `${prefix}.${key}` : key;
    if (typeof value === 'string') texts.set(path, value);
    else for (const [inner, text] of flatten(value, path)) texts.set(inner, text);
  }
  return texts;
}

function placeholders(text: string): Set<string> {
  return new Set([...text.matchAll(/\{([A-Za-z0-9_]+)\}/g)].map((m) => m[1]));
}

function countByNamespace(texts: Map<string, string>): Record<string, number> {
  const counts: Record<string, number> = {};
  for (const key of texts.keys()) {
    const ns = key.slice(0, key.indexOf('.'));
    counts[ns] = (counts[ns] ?? 0) + 1;
  }
  return counts;
}

// English texts per namespace, and how many of them Chinese and Arabic translate.
const namespaces: [string, number, number][] = [
  ['common', 28, 18], ['bootstrap', 11, 11], ['crashRecovery', 15, 15], ['topbar', 21, 12],
  ['globalSearch', 9, 3], ['themes', 6, 6], ['mobile', 248, 215], ['dashboard', 98, 11],
  ['genres', 10, 10], ['editor', 297, 134], ['templateModal', 38, 0], ['commentsOverview', 31, 26],
  ['categoriesSettings', 12, 0], ['chat', 29, 25], ['codex', 100, 58], ['planning', 99, 99],
  ['canvas', 151, 151], ['analytics', 143, 95], ['settings', 466, 65], ['auth', 34, 0],
  ['share', 70, 0], ['teams', 47, 0], ['notifications', 5, 0],
];

const english = flatten(englishDictionary);

describe('English dictionary', () => {
  const counts = countByNamespace(english);
  it.each(namespaces)('%s has %i texts', (ns, total) => {
    expect(counts[ns] ?? 0).toBe(total);
  });

  it('has 1,968 texts, none blank', () => {
    expect(english.size).toBe(1968);
    expect([...english].filter(([, text]) => text.trim() === '').map(([key]) => key)).toEqual([]);
  });
});

describe.each(LOCALE_IDS.filter((locale): locale is Exclude<LocaleId, 'en'> => locale !== 'en'))('%s dictionary', (locale) => {
  const own = flatten(ownDictionaries[locale]);

  it('only translates keys that English has', () => {
    expect([...own.keys()].filter((key) => !english.has(key))).toEqual([]);
  });

  it('uses no placeholder that the English text lacks', () => {
    const strays = [...own].flatMap(([key, text]) => {
      const known = placeholders(english.get(key) ?? '');
      return [...placeholders(text)].filter((name) => !known.has(name)).map((name) => `${key}: {${name}}`);
    });
    expect(strays).toEqual([]);
  });

  it('keeps every placeholder of the English text, so no value silently drops out', () => {
    const dropped = [...own].flatMap(([key, text]) => {
      const used = placeholders(text);
      return [...placeholders(english.get(key) ?? '')].filter((name) => !used.has(name)).map((name) => `${key}: {${name}}`);
    });
    expect(dropped).toEqual([]);
  });

  it('has no blank text', () => {
    expect([...own].filter(([, text]) => text.trim() === '').map(([key]) => key)).toEqual([]);
  });

  it('answers every English key once loaded, in its own text where it has one', async () => {
    const merged = flatten(await loadDictionary(locale));
    expect([...english.keys()].filter((key) => !merged.has(key))).toEqual([]);
    expect([...own].filter(([key, text]) => merged.get(key) !== text).map(([key]) => key)).toEqual([]);
  });

  if (locale === 'ru' || locale === 'ua') {
    it('translates every key', () => {
      expect([...english.keys()].filter((key) => !own.has(key))).toEqual([]);
    });
  } else {
    const counts = countByNamespace(own);
    it.each(namespaces.map(([ns, , partial]) => [ns, partial] as const))('translates the chosen texts of %s: %i', (ns, partial) => {
      expect(counts[ns] ?? 0).toBe(partial);
    });
  }
});
