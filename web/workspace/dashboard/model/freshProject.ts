import type { LocalProject } from '@/data/functions/types';

/** What the writer (or the sample) gives a new novel; the rest starts at nothing. */
export type FreshProject = Pick<LocalProject, 'id' | 'title' | 'genre' | 'emoji' | 'cover' | 'coverPosition' | 'goal'>;

/** A new novel's record, fields in their stored order: no words, chapters or progress yet. */
export function freshProjectRecord(given: FreshProject, now: Date): LocalProject {
  const { id, title, genre, emoji, cover, coverPosition, goal } = given;
  const placed = coverPosition === undefined ? {} : { coverPosition };
  return { id, title, genre, emoji, cover, ...placed, words: 0, chapters: 0, progress: 0, updatedAt: now.toISOString(), goal };
}
