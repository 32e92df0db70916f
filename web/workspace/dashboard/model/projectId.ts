import { randomBase36 } from '@/data/ids';

/** A random UUID; where the web view offers none, a time-based id that is still unique enough. */
export function makeProjectId(now: () => number = Date.now): string {
  const cryptoApi = globalThis.crypto;
  if (typeof cryptoApi?.randomUUID === 'function') return cryptoApi.randomUUID();
  return `project-${now().toString(36)}-${randomBase36(5)}`;
}
