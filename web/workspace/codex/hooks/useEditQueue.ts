// The page's queue of unstored edits and waiting deletions, and every moment
// it must empty: the page hidden, the project changed, the window hidden or
// going, the window's close (through the same door the editor's text uses).
import { useEffect, useMemo, useRef } from 'react';
import type { CodexEntryFields, LocalCodexEntry } from '../../../data/functions';
import { dataEngine } from '../../../data/functions/context';
import { registerPendingSceneSave } from '../../../shell/frame/pendingSaves';
import { EditQueue } from '../data/editQueue';
import { removeEntry, restoreEntry, storeEntryFields } from '../data/codexStore';

export function useEditQueue(
  entriesRef: { readonly current: LocalCodexEntry[] },
  projectId: string | null,
  shown: boolean,
  onStoreFailed: () => void,
): EditQueue {
  const failed = useRef(onStoreFailed);
  failed.current = onStoreFailed;
  const queue = useMemo(
    () =>
      new EditQueue({
        current: (id) => entriesRef.current.find((entry) => entry.id === id),
        store: async (entry: LocalCodexEntry, fields: CodexEntryFields) => {
          const ok = await storeEntryFields(entry, fields);
          if (!ok) failed.current();
          return ok;
        },
        remove: removeEntry,
        restore: restoreEntry,
      }),
    [entriesRef],
  );

  useEffect(() => {
    // The records change synchronously in `flush`. A hidden window still runs,
    // so the engine's own flush writes them; a page going away runs no more
    // tasks and nothing says the engine's listener comes after this one, so
    // they are written here, at once.
    const onHidden = () => {
      if (document.visibilityState === 'hidden') void queue.flush();
    };
    const onPageHide = () => {
      void queue.flush();
      dataEngine().flushNow();
    };
    window.addEventListener('visibilitychange', onHidden, true);
    window.addEventListener('pagehide', onPageHide, true);
    const unregister = registerPendingSceneSave(() => queue.flush());
    return () => {
      window.removeEventListener('visibilitychange', onHidden, true);
      window.removeEventListener('pagehide', onPageHide, true);
      unregister();
      void queue.dispose();
    };
  }, [queue]);

  useEffect(() => {
    if (!shown) void queue.flush();
  }, [shown, queue]);

  const shownProject = useRef(projectId);
  useEffect(() => {
    if (shownProject.current !== projectId) void queue.flush();
    shownProject.current = projectId;
  }, [projectId, queue]);

  return queue;
}
