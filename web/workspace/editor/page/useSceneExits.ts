// Every way out of a scene writes what is pending first: another scene or
// page (the store calls this synchronously, before the next scene is
// rendered), the frame's save request, the close guard, closing or reloading
// the window, and the page component going.
import { useEffect } from 'react';
import { registerPendingSceneSave } from '../../../shell/frame/pendingSaves';
import { useAppStore } from '../../../shell/store';
import type { SceneSaveController } from './saveController';

export function useSceneExits(controller: SceneSaveController, saveNow: () => Promise<boolean>): void {
  useEffect(() => registerPendingSceneSave(saveNow), [saveNow]);

  useEffect(
    () =>
      useAppStore.subscribe((next, prev) => {
        const sceneChanged = next.projects.activeSceneId !== prev.projects.activeSceneId;
        const pageChanged = next.ui.currentPage !== prev.ui.currentPage;
        if (sceneChanged || (pageChanged && prev.ui.currentPage === 'editor')) void controller.flush();
        if (next.ui.editorSaveRequested && !prev.ui.editorSaveRequested) {
          void controller.flush();
          next.ui.clearEditorSaveRequest();
        }
      }),
    [controller],
  );

  // Closing or reloading the window: save, and ask to confirm while unsaved.
  useEffect(() => {
    const onBeforeUnload = (event: BeforeUnloadEvent) => {
      if (!controller.hasPending() && !useAppStore.getState().ui.editorDirty) return;
      void controller.flush();
      event.preventDefault();
    };
    window.addEventListener('beforeunload', onBeforeUnload);
    return () => window.removeEventListener('beforeunload', onBeforeUnload);
  }, [controller]);

  useEffect(() => () => void controller.dispose(), [controller]);
}
