// A save the writer asked for (the save shortcut) that failed says so once,
// in the writer's words, with a Retry that saves everything again.
import type { FlushResult } from '../../data/persistence';
import { useAppStore } from '../store';
import { saveEverythingNow } from './saveEverything';
import { saveProblemKey } from './saveProblem';

type Translate = (key: string, values?: Record<string, unknown>) => string;

/** The toast of a failed save: "Save failed — retry?" with its Retry button. */
export function pushSaveFailedToast(t: Translate, error: string | null | undefined): void {
  useAppStore.getState().ui.pushToast({
    tone: 'error',
    title: t('editor.saveFailed'),
    description: t(saveProblemKey(error)),
    action: { label: t('common.retry'), onClick: () => void saveNowAndTell(t) },
  });
}

/** Saves everything now; a failure raises the one toast. */
export async function saveNowAndTell(t: Translate): Promise<FlushResult> {
  const result = await saveEverythingNow();
  if (!result.ok) pushSaveFailedToast(t, result.error);
  return result;
}
