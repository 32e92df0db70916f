// The dashboard's novel cards, made from the stored projects.
import type { LocalProject } from '../../../data/functions/types';

export const DEFAULT_GOAL = 75000;

export const COVERS = [
  { gradient: 'linear-gradient(135deg, #1a1d2e 0%, #14111d 60%, #1d1710 100%)', glow: 'radial-gradient(120px 80px at 80% 20%, rgba(212,168,71,.22), transparent)' },
  { gradient: 'linear-gradient(135deg, #1b1422 0%, #100d1a 60%, #0f1118 100%)', glow: 'radial-gradient(120px 80px at 20% 30%, rgba(188,115,90,.22), transparent)' },
  { gradient: 'linear-gradient(135deg, #0e1724 0%, #0d1320 60%, #111a28 100%)', glow: 'radial-gradient(120px 80px at 70% 40%, rgba(91,127,194,.25), transparent)' },
] as const;

/** The goal the progress figure implies, else the default. */
export function novelGoal(words: number, progress: number): number {
  return words > 0 && progress > 0 ? Math.round(words / (progress / 100)) : DEFAULT_GOAL;
}

/** A stable cover per project: h = h * 31 + code, as an unsigned 32-bit number. */
export function coverIndex(id: string): number {
  let h = 0;
  for (let i = 0; i < id.length; i += 1) h = (Math.imul(h, 31) + id.charCodeAt(i)) >>> 0;
  return h % COVERS.length;
}

export interface NovelCard {
  id: string;
  title: string;
  genre: string;
  words: number;
  goal: number;
  updated: string;
  cover: (typeof COVERS)[number];
}

export function novelCard(project: LocalProject): NovelCard {
  const words = Number(project.words) || 0;
  return {
    id: project.id,
    title: project.title,
    genre: project.genre,
    words,
    goal: novelGoal(words, Number(project.progress) || 0),
    updated: project.updatedAt,
    cover: COVERS[coverIndex(project.id)],
  };
}

/** The three most recently updated novels. */
export function recentNovels(projects: readonly LocalProject[], count = 3): LocalProject[] {
  return [...projects].sort((a, b) => String(b.updatedAt).localeCompare(String(a.updatedAt))).slice(0, count);
}

export const GENRES = ['Literary fiction', 'Fantasy', 'Sci-fi', 'Mystery', 'Romance', 'Thriller'] as const;
export const GOALS = [50000, 75000, 90000, 120000] as const;
