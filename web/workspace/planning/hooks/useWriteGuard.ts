// Writes of the planning page go through the data functions, which work in
// memory and rarely fail; when one does, the writer is told instead of being
// left with a view that quietly disagrees with what is stored.
import { useCallback } from 'react';
import { useI18n } from '@/i18n';
import logger from '@/platform/logger';
import { useAppStore } from '@/shell/store';

export type WriteGuard = <T>(write: Promise<T>) => Promise<T | undefined>;

export function useWriteGuard(): WriteGuard {
  const { t } = useI18n();
  return useCallback(
    async <T,>(write: Promise<T>) => {
      try {
        return await write;
      } catch (error) {
        const message = error instanceof Error ? error.message : String(error);
        logger.warn('[planning] a change was not stored', 'planning', { error });
        useAppStore.getState().ui.pushToast({ tone: 'error', title: t('planning.saveFailed', { message }) });
        return undefined;
      }
    },
    [t],
  ) as WriteGuard;
}
