import { afterEach, describe, expect, it } from 'vitest';
import { installFakeHost, removeFakeHost } from '../../../platform/testing/fakeNativeHost';
import { mergeWriterMemoryContent, memoryDiff } from './merge';
import { prependWriterMemoryBlock } from './prompt';
import { scaffoldWriterMemory } from './sections';
import { mergeWriterMemory, readWriterMemory, readWriterMemorySync, writeWriterMemory } from './storage';

const SCAFFOLD = `# Writer Memory — The Glass Coast

## Voice & tone
(not set yet)

## Canon rules
(not set yet)

## Active plot threads
(not set yet)

## Character focus
(not set yet)

## Decisions with the author
(not set yet)

## Current focus
(not set yet)

## Things to avoid
(not set yet)
`;

const MEMORY = `# Writer Memory — Book

## Voice & tone
Spare and cold.

## Canon rules
Magic costs blood.
No one crosses the sea twice.
The old king is dead.

## Active plot threads
The missing ledger.
`;

afterEach(() => removeFakeHost());

describe('the memory text', () => {
  it('starts as a scaffold with the seven headings unanswered', () => {
    expect(scaffoldWriterMemory('The Glass Coast')).toBe(SCAFFOLD);
    expect(scaffoldWriterMemory()).toBe(SCAFFOLD.replace('The Glass Coast', 'Untitled'));
  });

  it('replaces a whole section body and leaves the others as they were', () => {
    expect(mergeWriterMemoryContent(MEMORY, { sections: { 'Canon rules': '  Magic is free now.  ' } })).toBe(`# Writer Memory — Book

## Voice & tone
Spare and cold.

## Canon rules
Magic is free now.

## Active plot threads
The missing ledger.
`);
  });

  it.each<{ name: string; sections: Record<string, string>; tail: string }>([
    { name: 'appends a heading that is not there', sections: { Themes: 'Grief.' }, tail: '## Active plot threads\nThe missing ledger.\n\n## Themes\nGrief.\n' },
    { name: 'takes "$1" and "$&" literally', sections: { 'Active plot threads': 'Costs $1 and $& more.' }, tail: '## Active plot threads\nCosts $1 and $& more.\n' },
    { name: 'replaces the last section up to the end', sections: { 'Active plot threads': 'Two ledgers.' }, tail: '## Active plot threads\nTwo ledgers.\n' },
  ])('$name', ({ sections, tail }) => {
    const merged = mergeWriterMemoryContent(MEMORY, { sections });
    expect(merged.endsWith(tail)).toBe(true);
    expect(merged.startsWith('# Writer Memory — Book\n\n## Voice & tone\nSpare and cold.\n\n## Canon rules\nMagic costs blood.')).toBe(true);
  });

  it('matches a heading only at the start of a line', () => {
    const text = '# M\n\n### Canon rules\nsub-heading stays\n';
    expect(mergeWriterMemoryContent(text, { sections: { 'Canon rules': 'New.' } })).toBe('# M\n\n### Canon rules\nsub-heading stays\n\n## Canon rules\nNew.\n');
  });

  it('an empty section body between two headings is filled in place', () => {
    const text = '# M\n\n## Voice & tone\n## Canon rules\nKept.\n';
    expect(mergeWriterMemoryContent(text, { sections: { 'Voice & tone': 'Warm.' } })).toBe('# M\n\n## Voice & tone\nWarm.\n\n## Canon rules\nKept.\n');
  });

  it('diffs each proposed section against what is there now', () => {
    expect(memoryDiff(MEMORY, { 'Voice & tone': ' Warm. ', Themes: 'Grief.' })).toEqual([
      { heading: 'Voice & tone', before: 'Spare and cold.', after: 'Warm.' },
      { heading: 'Themes', before: '(not set yet)', after: 'Grief.' },
    ]);
  });

  it('sends only the answered sections in front of a prompt', () => {
    expect(prependWriterMemoryBlock(SCAFFOLD, 'Write on.')).toBe('Write on.');
    expect(prependWriterMemoryBlock('   ', 'Write on.')).toBe('Write on.');
    const oneAnswer = SCAFFOLD.replace('## Canon rules\n(not set yet)', '## Canon rules\nMagic costs blood.');
    expect(prependWriterMemoryBlock(oneAnswer, 'Write on.')).toBe(
      'Writer memory (follow these notes for this book):\n# Writer Memory — The Glass Coast\n\n## Canon rules\nMagic costs blood.\n\nWrite on.',
    );
  });
});

describe('where the memory is kept', () => {
  const filePath = 'projects/p-1/WRITER_MEMORY.md';

  it('lives in the mirror alone outside the desktop program', async () => {
    expect(await writeWriterMemory('p-1', MEMORY)).toBe(true);
    expect(localStorage.getItem('qs_writer_memory_p-1')).toBe(MEMORY);
    expect(await readWriterMemory('p-1')).toBe(MEMORY);
    expect(readWriterMemorySync('p-2', 'Other')).toBe(scaffoldWriterMemory('Other'));
  });

  it('is written to the project folder in the desktop program and read back from it into the mirror', async () => {
    const host = installFakeHost();
    expect(await writeWriterMemory('p-1', MEMORY)).toBe(true);
    expect(host.dirs.has('projects/p-1')).toBe(true);
    expect(host.files.get(filePath)).toBe(MEMORY);
    host.files.set(filePath, '# From the file\n');
    expect(await readWriterMemory('p-1')).toBe('# From the file\n');
    expect(localStorage.getItem('qs_writer_memory_p-1')).toBe('# From the file\n');
  });

  it('a file that could not be written never undoes the saved edit', async () => {
    const host = installFakeHost();
    host.files.set(filePath, '# Old\n');
    host.failing.set('write_text_file', 'disk full');
    expect(await writeWriterMemory('p-1', MEMORY)).toBe(true);
    expect(await readWriterMemory('p-1')).toBe(MEMORY);
    expect(localStorage.getItem('qs_writer_memory_p-1')).toBe(MEMORY);
    // Once the file can be written, the read puts the newer text in it.
    host.failing.delete('write_text_file');
    expect(await readWriterMemory('p-1')).toBe(MEMORY);
    expect(host.files.get(filePath)).toBe(MEMORY);
    host.files.set(filePath, '# Edited elsewhere\n');
    expect(await readWriterMemory('p-1')).toBe('# Edited elsewhere\n');
  });

  it.each(['../escape', 'a/b', 'x'.repeat(65), 'p 1', ''])('a project id %j never names a path', async (id) => {
    const host = installFakeHost();
    await writeWriterMemory(id, MEMORY);
    await readWriterMemory(id);
    expect(host.calls.filter((c) => c.service === 'fs')).toEqual([]);
    expect(localStorage.getItem(`qs_writer_memory_${id}`)).toBe(MEMORY);
  });

  it('merges an update into what is stored and says whether it was kept', async () => {
    await writeWriterMemory('p-1', MEMORY);
    const { text, stored } = await mergeWriterMemory('p-1', { sections: { 'Voice & tone': 'Warm.' } });
    expect(stored).toBe(true);
    expect(text).toContain('## Voice & tone\nWarm.\n');
    expect(localStorage.getItem('qs_writer_memory_p-1')).toBe(text);
  });
});
