import { readFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Dictionary } from './deepMerge';
import { englishDictionary, loadDictionary } from './dictionaries';
import ar from './dictionaries/ar';
import ru from './dictionaries/ru';
import ua from './dictionaries/ua';
import zh from './dictionaries/zh';
import { LOCALE_IDS, type LocaleId } from './locales';
import { sourceFiles } from '../tests/sourceFiles';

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

const webRoot = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const PROGRAM_FOLDERS = ['account', 'data', 'platform', 'shell', 'ui', 'workspace'];

/** Every key the code names as a literal: `t('ns.key')` or a `…Key: 'ns.key'` field of a table. */
function keysNamedInCode(namespaces: Set<string>): { file: string; key: string }[] {
  return PROGRAM_FOLDERS.flatMap((folder) => sourceFiles(join(webRoot, folder), { skipFolders: ['dictionaries'] })).flatMap((file) =>
    [...readFileSync(file, 'utf8').matchAll(/(?:\bt\(\s*|[kK]ey:\s*)['"`]([A-Za-z]+)\.([A-Za-z0-9_.]+)['"`]/g)]
      .filter((m) => namespaces.has(m[1]))
      .map((m) => ({ file: relative(webRoot, file), key: `${m[1]}.${m[2]}` })),
  );
}

// Namespaces a Chinese or Arabic writer sees wholly in their own language.
const WHOLLY_TRANSLATED = ['bootstrap', 'crashRecovery', 'themes', 'genres', 'planning', 'canvas', 'analytics', 'commentsOverview', 'categoriesSettings', 'mobile'];

// Comments, the AI review, scene history and the windows pages live in: every
// text they show is in the writer's language. Their code names keys in
// ternaries and tables too, so any quoted key counts; some keys are built from
// a table's values, and the editor's toolbar holds their buttons.
const WHOLLY_TRANSLATED_AREAS = ['workspace/comments', 'workspace/history', 'shell/windows'];
const KEY_FAMILIES_OF_THOSE_AREAS = ['editor.commentCategory.', 'editor.aiReviewFocus.', 'editor.assigneeRoles.', 'editor.commentTime'];
const TOOLBAR_KEYS_OF_THOSE_AREAS = ['editor.addComment', 'editor.addTodo', 'editor.addMarginNote', 'editor.aiReviewScene', 'editor.snapshotManualSave', 'editor.sceneHistory'];

function keysQuotedIn(folders: string[]): string[] {
  return folders.flatMap((folder) => sourceFiles(join(webRoot, folder))).flatMap((file) =>
    [...readFileSync(file, 'utf8').matchAll(/['"`]([A-Za-z]+\.[A-Za-z0-9_.]+)['"`]/g)].map((m) => m[1]).filter((key) => english.has(key)),
  );
}

const english = flatten(englishDictionary);

describe('English dictionary', () => {
  it('has no blank text', () => {
    expect([...english].filter(([, text]) => text.trim() === '').map(([key]) => key)).toEqual([]);
  });

  it('has every key the code names, so no raw key reaches the screen', () => {
    const namespaces = new Set([...english.keys()].map((key) => key.slice(0, key.indexOf('.'))));
    const named = keysNamedInCode(namespaces);
    expect(named.length).toBeGreaterThan(0);
    expect(named.filter(({ key }) => !english.has(key)).map(({ file, key }) => `${file}: ${key}`)).toEqual([]);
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
    it.each(WHOLLY_TRANSLATED)('has its own text for every key of %s', (ns) => {
      const missing = [...english.keys()].filter((key) => key.startsWith(`${ns}.`) && !own.has(key));
      expect(missing).toEqual([]);
    });

    it('has its own text for every key that comments, the AI review and scene history show', () => {
      const named = keysQuotedIn(WHOLLY_TRANSLATED_AREAS);
      const families = [...english.keys()].filter((key) => KEY_FAMILIES_OF_THOSE_AREAS.some((family) => key.startsWith(family)));
      expect(named.length).toBeGreaterThan(0);
      expect([...new Set([...named, ...families, ...TOOLBAR_KEYS_OF_THOSE_AREAS])].filter((key) => !own.has(key)).sort()).toEqual([]);
    });
  }
});
