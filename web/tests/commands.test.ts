// The front end names native commands by string; a name the core does not
// know fails only at run time, in the desktop program. Both sides are read
// here so a rename on one side is caught on the other.
import { readFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { sourceFiles } from './sourceFiles';

const webRoot = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const dispatcherSource = readFileSync(join(webRoot, '..', 'src', 'commands', 'dispatcher.cpp'), 'utf8');
const coreCommands = new Set([...dispatcherSource.matchAll(/Command\{"([a-z_]+)"/g)].map((m) => m[1]));

/** Command names passed to `invoke(…)` or given as a `command:` of a call table. */
const calledCommands = ['account', 'data', 'platform', 'shell', 'workspace'].flatMap((folder) =>
  sourceFiles(join(webRoot, folder), { skipFolders: ['testing'] }).flatMap((file) =>
    [...readFileSync(file, 'utf8').matchAll(/(?:\binvoke(?:<[^>(]*>)?\(\s*|\bcommand:\s*)'([a-z_]+)'/g)].map((m) => ({
      file: relative(webRoot, file),
      name: m[1],
    })),
  ),
);

describe('native command names', () => {
  it('reads both tables', () => {
    expect(coreCommands.size).toBeGreaterThan(10);
    expect(calledCommands.length).toBeGreaterThan(10);
  });

  it('are all known to the core', () => {
    expect(calledCommands.filter(({ name }) => !coreCommands.has(name)).map(({ file, name }) => `${file}: ${name}`)).toEqual([]);
  });
});
