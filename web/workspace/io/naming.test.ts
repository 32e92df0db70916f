import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { APP_VERSION } from '../../platform/version';
import { dataExportFileName, exportFileName, sanitizeFileName } from './naming';

describe('file names', () => {
  it.each([
    ['Book: Part 1/2', 'Book- Part 1-2.pdf'],
    ['a\\b*c?d"e<f>g|h', 'a-b-c-d-e-f-g-h.pdf'],
    ['  Spaced \t out  ', 'Spaced out.pdf'],
    ['Зима: 冬', 'Зима- 冬.pdf'],
    ['://', 'Untitled.pdf'],
    ['   ', 'Untitled.pdf'],
    ['', 'Untitled.pdf'],
  ])('%j exports as %j', (title, name) => {
    expect(exportFileName(title, 'pdf')).toBe(name);
  });

  it('runs of unsafe characters become one "-"', () => {
    expect(sanitizeFileName('a::/b')).toBe('a-b');
  });

  it('the beta-reader copy and the data export', () => {
    expect(exportFileName('Book', 'html', '-beta-reader')).toBe('Book-beta-reader.html');
    expect(dataExportFileName(new Date('2026-03-01T23:30:00-05:00'))).toBe('quillstead_export_2026-03-02.json');
  });
});

it('the version in exports is the build version of the native program, and the native one matches it too', () => {
  const cmake = readFileSync(resolve(__dirname, '../../../CMakeLists.txt'), 'utf8');
  const config = readFileSync(resolve(__dirname, '../../../src/config/version.cpp'), 'utf8');
  expect(APP_VERSION).toBe(/project\(quillstead VERSION (\S+)/.exec(cmake)?.[1]);
  expect(APP_VERSION).toBe(/kVersion = "([^"]+)"/.exec(config)?.[1]);
});
