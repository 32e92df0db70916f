// A stand-in for the desktop program's bridge in unit tests: an in-memory
// data directory behind the `fs` service, with switchable failures.
import type { NativeHost } from '../native';

export interface FakeHost extends NativeHost {
  files: Map<string, string>;
  dirs: Set<string>;
  /** Operations (e.g. "write_text_file") that reject with this text. */
  failing: Map<string, string>;
  calls: { service: string; operation: string; args: Record<string, unknown> }[];
  /** Commands run through `invoke`, in order. */
  invoked: { command: string; args: Record<string, unknown> }[];
  /** Answers of commands by name; a missing one answers null. */
  commands: Map<string, (args: Record<string, unknown>) => unknown>;
  /** Events this window sent. */
  emitted: { event: string; payload: unknown; target?: string }[];
  /** Hands an event to this window's listeners, as the native side would. */
  deliver(event: string, payload: unknown): void;
}

export function installFakeHost(label = 'main'): FakeHost {
  const files = new Map<string, string>();
  const dirs = new Set<string>();
  const failing = new Map<string, string>();
  const calls: FakeHost['calls'] = [];
  const invoked: FakeHost['invoked'] = [];
  const commands: FakeHost['commands'] = new Map();
  const emitted: FakeHost['emitted'] = [];
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const host: FakeHost = {
    label,
    files,
    dirs,
    failing,
    calls,
    invoked,
    commands,
    emitted,
    deliver: (event, payload) => {
      for (const handler of [...(listeners.get(event) ?? [])]) handler(payload);
    },
    invoke: async (command, args = {}) => {
      invoked.push({ command, args });
      const answer = commands.get(command);
      return answer ? answer(args) : null;
    },
    emit: async (event, payload, target) => {
      emitted.push({ event, payload, target });
    },
    listen: (event, handler) => {
      const set = listeners.get(event) ?? new Set();
      set.add(handler);
      listeners.set(event, set);
      return () => set.delete(handler);
    },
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
