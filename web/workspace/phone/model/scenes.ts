// Scene rows and chapter groups as the phone screens list them.
import type { LocalChapter, LocalScene } from '../../../data/functions/types';

export type SceneStatus = 'idea' | 'draft' | 'revision' | 'final';
export const STATUSES: readonly SceneStatus[] = ['idea', 'draft', 'revision', 'final'];

export const STATUS_LOOK: Record<SceneStatus, { label: string; color: string; tint: string }> = {
  idea: { label: 'Idea', color: 'var(--qs-blue)', tint: 'rgba(71,101,143,.16)' },
  draft: { label: 'Draft', color: 'var(--qs-gold)', tint: 'rgba(212,168,71,.16)' },
  revision: { label: 'Revision', color: 'var(--qs-sage-alt)', tint: 'rgba(121,195,178,.14)' },
  final: { label: 'Final', color: 'var(--qs-lime)', tint: 'rgba(127,182,106,.16)' },
};

/** Older records say `edits` for a scene in revision; anything unknown is a draft. */
export function sceneStatus(status: string | undefined): SceneStatus {
  if (status === 'edits') return 'revision';
  return (STATUSES as readonly string[]).includes(status ?? '') ? (status as SceneStatus) : 'draft';
}

export interface ChapterGroup {
  id: string;
  title: string;
  words: number;
  scenes: LocalScene[];
}

const byOrder = <T extends { order?: number }>(a: T, b: T) => (a.order ?? 0) - (b.order ?? 0);

export function chapterGroups(chapters: readonly LocalChapter[], scenes: readonly LocalScene[]): ChapterGroup[] {
  return [...chapters].sort(byOrder).map((chapter) => {
    const own = scenes.filter((s) => s.chapterId === chapter.id).sort(byOrder);
    return { id: chapter.id, title: chapter.title, words: own.reduce((sum, s) => sum + (s.wordCount || 0), 0), scenes: own };
  });
}

/** "just now" under an hour, "<n>h ago" under a day, else "<n>d ago". */
export function ageText(iso: string, now: number = Date.now()): string {
  const hours = Math.floor((now - Date.parse(iso)) / 3_600_000);
  if (!Number.isFinite(hours) || hours < 1) return 'just now';
  if (hours < 24) return `${hours}h ago`;
  return `${Math.floor(hours / 24)}d ago`;
}
