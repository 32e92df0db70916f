// The `projects` slice: the working copy of the active project's structure
// that the pages show. The records themselves live in the data functions.
import type { LocalProject } from '../../data/functions/types';
import { KEYS, readLastSceneId, writeKey } from './persisted';
import type { GetState, ProjectsSlice, SetState } from './types';

/** Display cards for a window whose project list could not be loaded at all. */
export const DEMO_PROJECTS: readonly LocalProject[] = [
  {
    id: 'orchard',
    title: 'The Glass Orchard',
    genre: 'Gothic Fantasy',
    emoji: '🌙',
    cover: 'linear-gradient(135deg, rgba(39, 48, 76, 0.9), rgba(125, 84, 133, 0.68), rgba(212, 168, 71, 0.3))',
    words: 84230,
    chapters: 18,
    progress: 72,
    updatedAt: '2026-03-10T00:26:00',
  },
  {
    id: 'ashes',
    title: 'Salt & Ashes',
    genre: 'Mystical Detective',
    emoji: '🕯️',
    cover: 'linear-gradient(135deg, rgba(58, 34, 47, 0.95), rgba(110, 70, 56, 0.76), rgba(74, 124, 111, 0.34))',
    words: 29880,
    chapters: 9,
    progress: 46,
    updatedAt: '2026-03-09T22:40:00',
  },
];

export function createProjectsSlice(set: SetState, get: GetState): ProjectsSlice {
  const slice = () => get().projects;
  const patch = (fields: Partial<ProjectsSlice>) => set((s) => ({ projects: { ...s.projects, ...fields } }));
  const firstSceneOr = (scenes: ProjectsSlice['scenes'], keep: string | null) =>
    keep !== null && scenes.some((s) => s.id === keep) ? keep : (scenes[0]?.id ?? null);

  return {
    // Invented cards are never shown as the writer's own: the bootstrap fills the list.
    projects: [],
    chapters: [],
    scenes: [],
    acts: [],
    expandedChapters: new Set(),
    activeProjectId: null,
    activeSceneId: null,

    setProjects(list) {
      const active = slice().activeProjectId;
      const keep = active !== null && list.some((p) => p.id === active);
      patch({ projects: list, activeProjectId: keep ? active : (list[0]?.id ?? null) });
    },
    setChapters(list) {
      const expanded = slice().expandedChapters;
      patch({ chapters: list, expandedChapters: expanded.size === 0 ? new Set(list.map((c) => c.id)) : expanded });
    },
    // An active scene missing from the new list would bind the editor to nothing.
    setScenes: (list) => patch({ scenes: list, activeSceneId: firstSceneOr(list, slice().activeSceneId) }),
    setActs: (list) => patch({ acts: list }),
    setExpandedChapters: (expanded) => patch({ expandedChapters: expanded }),
    toggleChapter(id) {
      const next = new Set(slice().expandedChapters);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      patch({ expandedChapters: next });
    },
    addProject(project) {
      const { projects, activeProjectId } = slice();
      patch({ projects: [project, ...projects], activeProjectId: activeProjectId ?? project.id });
    },
    updateProject(id, fields) {
      const { projects } = slice();
      if (!projects.some((p) => p.id === id)) return;
      const updatedAt = new Date().toISOString();
      patch({ projects: projects.map((p) => (p.id === id ? { ...p, ...fields, updatedAt } : p)) });
    },
    removeProject(id) {
      const { projects } = slice();
      if (!projects.some((p) => p.id === id)) return;
      const rest = projects.filter((p) => p.id !== id);
      patch({ projects: rest, activeProjectId: rest[0]?.id ?? null, chapters: [], scenes: [], activeSceneId: null });
    },
    addChapter(chapter) {
      const { chapters, expandedChapters } = slice();
      patch({ chapters: [...chapters, chapter], expandedChapters: new Set([...expandedChapters, chapter.id]) });
    },
    renameChapter: (id, title) => get().projects.updateChapter(id, { title }),
    updateChapter(id, fields) {
      const { chapters } = slice();
      if (!chapters.some((c) => c.id === id)) return;
      patch({ chapters: chapters.map((c) => (c.id === id ? { ...c, ...fields } : c)) });
    },
    addScene: (scene) => patch({ scenes: [...slice().scenes, scene], activeSceneId: scene.id }),
    updateScene(id, fields) {
      const { scenes } = slice();
      if (!scenes.some((s) => s.id === id)) return;
      patch({ scenes: scenes.map((s) => (s.id === id ? { ...s, ...fields } : s)) });
    },
    removeScene(id) {
      const { scenes, activeSceneId } = slice();
      if (!scenes.some((s) => s.id === id)) return;
      const rest = scenes.filter((s) => s.id !== id);
      patch({ scenes: rest, activeSceneId: activeSceneId === id ? (rest[0]?.id ?? null) : activeSceneId });
    },
    removeChapter(id) {
      const { chapters, scenes, expandedChapters, activeSceneId } = slice();
      if (!chapters.some((c) => c.id === id)) return;
      const rest = scenes.filter((s) => s.chapterId !== id);
      const expanded = new Set(expandedChapters);
      expanded.delete(id);
      patch({
        chapters: chapters.filter((c) => c.id !== id),
        scenes: rest,
        expandedChapters: expanded,
        activeSceneId: firstSceneOr(rest, activeSceneId),
      });
    },
    setActiveProject(id) {
      writeKey(KEYS.lastProject, id);
      if (id === null) {
        patch({ activeProjectId: null, activeSceneId: null });
        return;
      }
      if (id === slice().activeProjectId) return;
      patch({ activeProjectId: id, activeSceneId: readLastSceneId(id) });
    },
    setActiveScene(id) {
      const project = slice().activeProjectId;
      if (project !== null) writeKey(KEYS.lastScene(project), id);
      patch({ activeSceneId: id });
    },
    addAct: (act) => patch({ acts: [...slice().acts, act] }),
    updateAct(id, fields) {
      const { acts } = slice();
      if (!acts.some((a) => a.id === id)) return;
      patch({ acts: acts.map((a) => (a.id === id ? { ...a, ...fields } : a)) });
    },
    removeAct(id) {
      const { acts, chapters } = slice();
      if (!acts.some((a) => a.id === id)) return;
      patch({
        acts: acts.filter((a) => a.id !== id),
        chapters: chapters.map((c) => {
          if (c.actId !== id) return c;
          const { actId: _dropped, ...rest } = c;
          return rest;
        }),
      });
    },
  };
}
