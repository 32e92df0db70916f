// Imports run one way: workspace → shell → data → platform, with the kit
// under the shell. A lower layer that
// reaches up would tie the data functions to the frame they serve.
import { readFileSync } from 'node:fs';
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
