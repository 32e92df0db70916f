// Typed wrappers over the shell services the native layer offers. Each
// operation is checked natively against the window's permissions; a refusal
// arrives as an error string ending " not allowed by ACL".
import { callService } from './native';

export const fs = {
  /** Paths are relative to the application data directory, or absolute inside it. */
  readTextFile: (path: string) => callService<string>('fs', 'read_text_file', { path }),
  /** Bytes as Base64. */
  readFile: (path: string) => callService<string>('fs', 'read_file', { path }),
  writeTextFile: (path: string, contents: string) => callService<null>('fs', 'write_text_file', { path, contents }),
  /** Writes bytes given as Base64 (binary exports and backups). */
  writeFile: (path: string, base64: string) => callService<null>('fs', 'write_file', { path, base64 }),
  exists: (path: string) => callService<boolean>('fs', 'exists', { path }),
  stat: (path: string) => callService<{ isFile: boolean; isDirectory: boolean; size: number; mtimeMs: number }>('fs', 'stat', { path }),
  mkdir: (path: string) => callService<null>('fs', 'mkdir', { path }),
  readDir: (path: string) => callService<{ name: string; isFile: boolean; isDirectory: boolean }[]>('fs', 'read_dir', { path }),
  remove: (path: string, recursive = false) => callService<null>('fs', 'remove', { path, recursive }),
};

export const path = {
  appDataDir: () => callService<string>('path', 'app_data_dir'),
  join: (...parts: string[]) => callService<string>('path', 'join', { parts }),
};

export const app = {
  getName: () => callService<string>('app', 'name'),
  getVersion: () => callService<string>('app', 'version'),
};

export const win = {
  label: () => callService<string>('window', 'label'),
  close: () => callService<null>('window', 'close'),
  destroy: () => callService<null>('window', 'destroy'),
  /** From now on a close request on this window is held and sent to the page as "window:close-requested". */
  listenClose: () => callService<null>('window', 'listen_close'),
  monitorCount: () => callService<number>('window', 'available_monitors'),
};

/**
 * Programs of the shell's program scope (the local model runner only). Each
 * argument goes to the program as it is, never through a shell.
 */
export const programs = {
  /** Runs the program to its end; resolves with its exit code. */
  execute: (program: string, args: string[]) => callService<{ code: number }>('shell', 'execute', { program, args }),
  /** Starts the program and leaves it running. */
  spawn: (program: string, args: string[]) => callService<{ pid: number }>('shell', 'spawn', { program, args }),
  /** Shows the application data directory in the file manager; the page names no path. */
  openDataDir: () => callService<null>('shell', 'open_data_dir'),
};

/** Desktop notifications (the main window only). There is no prompt on this platform: the state says whether they can be shown. */
export const notifications = {
  permissionState: () => callService<'granted' | 'denied'>('notification', 'permission_state'),
  requestPermission: () => callService<'granted' | 'denied'>('notification', 'request_permission'),
  notify: (title: string, body: string) => callService<null>('notification', 'notify', { title, body }),
};
