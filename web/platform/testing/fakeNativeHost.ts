// A stand-in for the desktop program's bridge in unit tests: an in-memory
// data directory behind the `fs` service, with switchable failures.
import type { NativeHost } from '../native';

export interface FakeHost extends NativeHost {
  files: Map<string, string>;
  dirs: Set<string>;
  /** Operations (e.g. "write_text_file") that reject with this text. */
  failing: Map<string, string>;
  calls: { service: string; operation: string; args: Record<string, unknown> }[];
}

export function installFakeHost(label = 'main'): FakeHost {
  const files = new Map<string, string>();
  const dirs = new Set<string>();
  const failing = new Map<string, string>();
  const calls: FakeHost['calls'] = [];
  const host: FakeHost = {
    label,
    files,
    dirs,
    failing,
    calls,
    invoke: async () => null,
    emit: async () => {},
    listen: () => () => {},
    service: async (service, operation, args = {}) => {
      calls.push({ service, operation, args });
      const failure = failing.get(operation);
      if (failure) throw failure;
      const path = String(args.path ?? '');
      if (service === 'path' && operation === 'app_data_dir') return '/data/com.quillstead.app';
      if (service !== 'fs') return null;
      switch (operation) {
        case 'read_text_file':
          if (!files.has(path)) throw `file not found: ${path}`;
          return files.get(path);
        case 'write_text_file':
          files.set(path, String(args.contents));
          return null;
        case 'mkdir':
          dirs.add(path);
          return null;
        case 'read_dir':
          return [...files.keys()]
            .filter((p) => p.startsWith(`${path}/`))
            .map((p) => ({ name: p.slice(path.length + 1), isFile: true, isDirectory: false }));
        case 'stat':
          if (!files.has(path)) throw `file not found: ${path}`;
          return { isFile: true, isDirectory: false, size: files.get(path)!.length, mtimeMs: 0 };
        case 'remove':
          files.delete(path);
          return null;
        default:
          return null;
      }
    },
  };
  window.__QUILLSTEAD__ = host;
  return host;
}

export function removeFakeHost(): void {
  delete window.__QUILLSTEAD__;
}
