export interface SessionLike {
  date: string;
  words: number;
}

function wordsOf(session: SessionLike): number {
  return Number.isFinite(session.words) ? session.words : 0;
}

/** Sum of the words written per session date. */
export function dailyTotals(sessions: readonly SessionLike[]): Map<string, number> {
  const totals = new Map<string, number>();
  for (const session of sessions) {
    totals.set(session.date, (totals.get(session.date) ?? 0) + wordsOf(session));
  }
  return totals;
}

/** Zero-word sessions count: they were sessions, however unproductive. */
export function wordsPerSession(sessions: readonly SessionLike[]): number {
  if (sessions.length === 0) return 0;
  const sum = sessions.reduce((total, session) => total + wordsOf(session), 0);
  return Math.round(sum / sessions.length);
}
