// Imports run one way: workspace → shell → data → platform, with the kit
// under the shell. A lower layer that
// reaches up would tie the data functions to the frame they serve.
import { existsSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { sourceFiles } from './sourceFiles';

const webRoot = resolve(dirname(fileURLToPath(import.meta.url)), '..');

/** Every module a file names: static and dynamic imports, re-exports and test mocks. */
function importedFolders(file: string): string[] {
  const text = readFileSync(file, 'utf8');
  const specifiers = [...text.matchAll(/(?:from|import|vi\.mock|vi\.doMock)\s*\(?\s*['"]([^'"]+)['"]/g)].map((m) => m[1]);
  return specifiers.flatMap((specifier) => {
    if (specifier.startsWith('@/')) return [specifier.slice(2)];
    if (specifier.startsWith('.')) return [relative(webRoot, resolve(dirname(file), specifier))];
    return [];
  });
}

const rules: { layer: string; mayNotImport: string[] }[] = [
  { layer: 'platform', mayNotImport: ['data', 'shell', 'workspace', 'account'] },
  { layer: 'data', mayNotImport: ['shell', 'workspace', 'account'] },
  // The kit sits below the frame: the shell and the pages build on it.
  { layer: 'ui/kit', mayNotImport: ['shell', 'workspace', 'account'] },
];

describe('layering', () => {
  it.each(rules)('nothing under web/$layer imports from a layer above it', ({ layer, mayNotImport }) => {
    const offending = sourceFiles(join(webRoot, layer), { withTests: true }).flatMap((file) =>
      importedFolders(file)
        .filter((target) => mayNotImport.some((above) => target === above || target.startsWith(`${above}/`)))
        .map((target) => `${relative(webRoot, file)} → ${target}`),
    );
    expect(offending).toEqual([]);
  });

  it('sees an upward import when one is there', () => {
    const file = join(webRoot, 'data', 'functions', 'aiSettings.ts');
    expect(importedFolders(file)).toContain('data/events');
  });
});

/** The source file a relative or `@/` import names, when it is one of ours. */
function resolveImport(from: string, specifier: string): string | null {
  const bare = specifier.split('?')[0];
  const base = bare.startsWith('@/') ? join(webRoot, bare.slice(2)) : bare.startsWith('.') ? resolve(dirname(from), bare) : null;
  if (!base) return null;
  const candidates = [base, `${base}.ts`, `${base}.tsx`, join(base, 'index.ts'), join(base, 'index.tsx')];
  return candidates.find((path) => /\.tsx?$/.test(path) && existsSync(path) && statSync(path).isFile()) ?? null;
}

/** Every source file the program's entry reaches through static and dynamic imports. */
function reachedFrom(entry: string): Set<string> {
  const reached = new Set<string>();
  const waiting = [entry];
  while (waiting.length > 0) {
    const file = waiting.pop()!;
    if (reached.has(file)) continue;
    reached.add(file);
    const text = readFileSync(file, 'utf8');
    for (const [, specifier] of text.matchAll(/(?:\bfrom|^import|\bimport\s*\()\s*['"]([^'"]+)['"]/gm)) {
      const target = resolveImport(file, specifier);
      if (target) waiting.push(target);
    }
  }
  return reached;
}

describe('the program build', () => {
  const reached = [...reachedFrom(join(webRoot, 'main.tsx'))].map((file) => relative(webRoot, file));

  it('follows the imports from the entry', () => {
    expect(reached).toContain('data/functions/startup.ts');
  });

  it('takes in no test file, no test helper and nothing from a testing folder', () => {
    // Helpers beside the tests they serve are named testSomething (testEditor, testProject).
    const testOnly = (file: string) => /(^|\/)testing\//.test(file) || /\.test\.tsx?$/.test(file) || /(^|\/)test[A-Z][^/]*\.tsx?$/.test(file);
    expect(reached.filter(testOnly)).toEqual([]);
  });

  it('never drops window state: only a test starts a window afresh', () => {
    const droppers = reached.filter(
      (file) => file !== 'platform/windowState.ts' && /\bforgetWindowState\b/.test(readFileSync(join(webRoot, file), 'utf8')),
    );
    expect(droppers).toEqual([]);
  });
});
