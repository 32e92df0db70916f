// The in-page event bus. One per window; events never cross windows (the
// cross-window bridge uses the native `xwin:` events instead).
import mitt, { type Emitter } from 'mitt';

export type CrdtDocType = 'scene' | 'codex' | 'canvas' | 'timeline';

export type AppEvents = {
  'project:created': { projectId: string };
  'project:updated': { projectId: string };
  'project:deleted': { projectId: string };
  'chapter:created': { chapterId: string; projectId: string };
  'scene:created': { sceneId: string; chapterId: string };
  'scene:saved': { sceneId: string };
  'scene:deleted': { sceneId: string };
  'codex:created': { entryId: string; projectId: string };
  'codex:updated': { entryId: string };
  'codex:deleted': { entryId: string };
  'crdt:remote-applied': { projectId: string; docType: CrdtDocType; docId: string };
  'comments:changed': { sceneId: string };
  'comments:rematched': { sceneId: string; rematched: number; orphaned: number };
  'appointment:saved': { id: string };
  'appointment:deleted': { id: string };
  'ai:stream:start': { correlationId: string };
  'ai:stream:done': { correlationId: string; chars: number };
  'ai:stream:error': { correlationId: string; error: string };
  'editor:jumpTo': { sceneId: string; charOffset: number };
  /** The system keyring refused an AI key; it is kept for this session only. */
  'secure:key-not-stored': Record<string, never>;
  /** Another window wrote a persistence domain and this window took it over. */
  'persistence:domain-adopted': { domainId: string; merged: boolean };
  /**
   * Which domains could not be read (memory holds their defaults) and which of
   * those have no copy kept aside yet (they are not written); sent whenever
   * that changes after start.
   */
  'persistence:domains-checked': { unreadable: string[]; notKept: string[] };
};

export type AppEventName = keyof AppEvents;

export const appEvents: Emitter<AppEvents> = mitt<AppEvents>();
