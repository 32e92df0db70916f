// The writing sessions around the scene's road: one starts with the first
// scene shown on the editor page, moves with each scene switch, and ends when
// the writer leaves the page or closes the window.
import { useEffect, useMemo, type MutableRefObject } from 'react';
import { useAppStore } from '../../../shell/store';
import { WritingSessionTracker } from './writingSession';

const store = () => useAppStore.getState();

export function useWritingSessions(activeSceneId: string | null, wordsRef: MutableRefObject<number>): void {
  const tracker = useMemo(() => new WritingSessionTracker(), []);

  useEffect(
    () =>
      useAppStore.subscribe((next, prev) => {
        const sceneChanged = next.projects.activeSceneId !== prev.projects.activeSceneId;
        const pageChanged = next.ui.currentPage !== prev.ui.currentPage;
        if (sceneChanged) {
          const nextId = next.projects.activeSceneId;
          const nextScene = nextId ? next.projects.scenes.find((s) => s.id === nextId) : undefined;
          tracker.switchTo(prev.projects.activeProjectId, wordsRef.current, nextScene ? nextScene.wordCount ?? 0 : null);
        }
        if (pageChanged && prev.ui.currentPage === 'editor') tracker.end(prev.projects.activeProjectId, wordsRef.current);
        if (pageChanged && next.ui.currentPage === 'editor' && next.projects.activeSceneId && !tracker.current) {
          tracker.start(wordsRef.current);
        }
      }),
    [tracker, wordsRef],
  );

  useEffect(() => {
    const onBeforeUnload = () => tracker.end(store().projects.activeProjectId, wordsRef.current);
    window.addEventListener('beforeunload', onBeforeUnload);
    return () => window.removeEventListener('beforeunload', onBeforeUnload);
  }, [tracker, wordsRef]);

  // Leaving the page component (the frame unmounts it) ends the session.
  useEffect(
    () => () => {
      tracker.end(store().projects.activeProjectId, wordsRef.current);
    },
    [tracker, wordsRef],
  );

  // The first session starts with the first scene shown on the editor page.
  useEffect(() => {
    if (activeSceneId && store().ui.currentPage === 'editor' && !tracker.current) {
      tracker.start(store().projects.scenes.find((s) => s.id === activeSceneId)?.wordCount ?? 0);
    }
  }, [activeSceneId, tracker]);
}
