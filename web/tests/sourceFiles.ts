// The program's own source files, for checks that read the code as text.
import { readdirSync } from 'node:fs';
import { join } from 'node:path';

export interface SourceFileOptions {
  /** File names kept; TypeScript sources by default. */
  pattern?: RegExp;
  /** Folder names not descended into. */
  skipFolders?: readonly string[];
  /** Whether test files count. */
  withTests?: boolean;
}

export function sourceFiles(folder: string, { pattern = /\.tsx?$/, skipFolders = [], withTests = false }: SourceFileOptions = {}): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return skipFolders.includes(entry.name) ? [] : sourceFiles(path, { pattern, skipFolders, withTests });
    if (!pattern.test(entry.name)) return [];
    return withTests || !/\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}
