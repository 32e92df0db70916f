// The editor page's own keys: save, focus mode, new scene. The save key
// gives one save and one toast; the frame leaves it to this page.
import { useEffect } from 'react';
import { getPersistenceProblem } from '../../../data/persistence';
import { matchShortcut } from '../../../shell/frame/shortcuts';
import { pushSaveFailedToast, saveNowAndTell } from '../../../shell/frame/saveToast';
import type { ShortcutMap } from '../../../shell/settings';
import { useAppStore } from '../../../shell/store';
import type { CodexMode } from '../codex/useCodexMode';
import type { SceneLifecycle } from './useSceneLifecycle';

export interface EditorKeysOptions {
  shortcuts: ShortcutMap;
  sceneLifecycle: SceneLifecycle;
  codexRef: { current: CodexMode | null };
  canEdit: boolean;
  toggleFocusMode: () => void;
  addScene: () => Promise<unknown>;
  t: (key: string) => string;
}

export function useEditorKeys({ shortcuts, sceneLifecycle, codexRef, canEdit, toggleFocusMode, addScene, t }: EditorKeysOptions): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (useAppStore.getState().ui.currentPage !== 'editor') return;
      if (matchShortcut(event, shortcuts.saveScene)) {
        event.preventDefault();
        const toast = useAppStore.getState().ui.pushToast;
        const tell = (ok: boolean, savedTitle: string) =>
          ok ? toast({ tone: 'success', title: savedTitle }) : pushSaveFailedToast(t, getPersistenceProblem());
        if (codexRef.current?.entryId) {
          void codexRef.current.saveNow().then((ok) => tell(ok, t('editor.codexEntrySaved')));
          return;
        }
        const manual = canEdit ? sceneLifecycle.saveManually() : null;
        if (manual) void manual.then((ok) => tell(ok, t('editor.sceneSaved')));
        else void saveNowAndTell(t);
      } else if (matchShortcut(event, shortcuts.focusMode)) {
        event.preventDefault();
        toggleFocusMode();
      } else if (matchShortcut(event, shortcuts.newScene)) {
        event.preventDefault();
        void addScene();
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [shortcuts, sceneLifecycle, codexRef, canEdit, toggleFocusMode, addScene, t]);
}
