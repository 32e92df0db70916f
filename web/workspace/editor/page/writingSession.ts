// Writing sessions: minutes at the desk and new words, recorded when the
// writer leaves a scene or the editor page. Dates are the writer's local
// calendar date, the day the dashboard and the streak count it on.
import { makeId } from '../../../data/ids';
import { dbSaveWritingSession, type WritingSession } from '../../../data/functions';
import { localDate } from '../../../data/functions/context';
import { nativeDb } from '../../../data/native';
import logger from '../../../platform/logger';

export interface RunningSession {
  startMs: number;
  startWords: number;
}

export type SessionEnd =
  | { kind: 'none' }
  /** Too short to count: the session goes on. */
  | { kind: 'continues' }
  | { kind: 'recorded'; session: WritingSession };

/** The rule of ending a session, without side effects. */
export function endWritingSession(
  running: RunningSession | null,
  projectId: string | null,
  nowMs: number,
  currentWords: number,
): SessionEnd {
  if (!running || !projectId) return { kind: 'none' };
  const minutes = Math.round((nowMs - running.startMs) / 60000);
  const words = Math.max(0, currentWords - running.startWords);
  if (minutes < 1 && words === 0) return { kind: 'continues' };
  return {
    kind: 'recorded',
    session: { id: makeId('ws'), projectId, date: localDate(new Date(nowMs)), words, duration: Math.max(1, minutes) },
  };
}

export interface SessionStore {
  saveLocal: (session: WritingSession) => Promise<unknown>;
  saveNative: (session: WritingSession) => Promise<unknown>;
}

const defaultStore: SessionStore = {
  saveLocal: dbSaveWritingSession,
  saveNative: (s) =>
    nativeDb.saveWritingStats({
      id: s.id,
      project_id: s.projectId,
      session_date: s.date,
      words_written: s.words,
      duration_minutes: s.duration,
    }),
};

/** The page's tracker: one running session at most. */
export class WritingSessionTracker {
  private running: RunningSession | null = null;

  constructor(
    private readonly now: () => number = Date.now,
    private readonly store: SessionStore = defaultStore,
  ) {}

  get current(): RunningSession | null {
    return this.running;
  }

  start(words: number): void {
    this.running = { startMs: this.now(), startWords: words };
  }

  /**
   * Ends the running session. A session too short to count goes on; when the
   * writer moves on to another scene it keeps its start time and counts new
   * words from that scene's count (`nextWords`).
   */
  end(projectId: string | null, currentWords: number, nextWords: number | null = null): WritingSession | null {
    const outcome = endWritingSession(this.running, projectId, this.now(), currentWords);
    if (outcome.kind === 'continues') {
      if (this.running && nextWords !== null) this.running = { ...this.running, startWords: nextWords };
      return null;
    }
    this.running = null;
    if (outcome.kind === 'none') return null;
    const { session } = outcome;
    // The native copy is a secondary record: never awaited, never in the way.
    void this.store.saveNative(session).catch((error) => logger.warn(`[editor] native session copy failed: ${String(error)}`, 'editor'));
    void this.store.saveLocal(session).catch((error) => logger.error(`[editor] session not recorded: ${String(error)}`, 'editor'));
    return session;
  }

  /** Scene switch: end, then start on the new scene unless the running one goes on. */
  switchTo(projectId: string | null, currentWords: number, nextWords: number | null): void {
    this.end(projectId, currentWords, nextWords);
    if (nextWords === null) {
      this.running = null;
      return;
    }
    if (!this.running) this.start(nextWords);
  }
}
