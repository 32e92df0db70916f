// The gesture on the top bar's tabs of the detachable pages: the ghost that
// follows the pointer over the drop zone, and the detach at the end.
import { useCallback, useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { useI18n } from '../../i18n';
import logger from '../../platform/logger';
import { errorText } from '../../platform/native';
import type { DetachablePage } from '../settings';
import { useAppStore } from '../store';
import { detachPage } from './detachedPages';
import { CLICK_SUPPRESS_MS, dragStep, type Point } from './tabDrag';

interface Ghost extends Point {
  label: string;
}

export function useTabDetachDrag() {
  const { t } = useI18n();
  const [ghost, setGhost] = useState<Ghost | null>(null);
  const suppressUntil = useRef(0);
  const end = useRef<() => void>(() => {});
  useEffect(() => () => end.current(), []);

  const detach = useCallback(
    async (page: DetachablePage, label: string) => {
      if (useAppStore.getState().ui.detachedPages[page]) return;
      suppressUntil.current = Date.now() + CLICK_SUPPRESS_MS;
      try {
        await detachPage(page);
      } catch (error) {
        logger.warn('Window not opened', 'Windows', { page, error: errorText(error) });
        return;
      }
      const { ui } = useAppStore.getState();
      ui.setPage(page);
      ui.pushToast({ tone: 'success', title: t('topbar.openedInWindow', { label }) });
    },
    [t],
  );

  const onPointerDown = useCallback(
    (page: DetachablePage, label: string, event: ReactPointerEvent) => {
      if (event.button !== 0) return;
      end.current();
      const start = { x: event.clientX, y: event.clientY };
      let armed = false;
      const move = (e: PointerEvent) => {
        const point = { x: e.clientX, y: e.clientY };
        const step = dragStep(start, point, armed);
        if (step === 'ignore') return;
        if (step === 'detach') {
          stop();
          void detach(page, label);
          return;
        }
        armed = true;
        setGhost({ ...point, label });
      };
      const stop = () => {
        window.removeEventListener('pointermove', move);
        window.removeEventListener('pointerup', stop);
        window.removeEventListener('pointercancel', stop);
        end.current = () => {};
        setGhost(null);
      };
      window.addEventListener('pointermove', move);
      window.addEventListener('pointerup', stop);
      window.addEventListener('pointercancel', stop);
      end.current = stop;
    },
    [detach],
  );

  const clickSuppressed = useCallback(() => Date.now() < suppressUntil.current, []);

  const overlay = ghost && (
    <>
      <div className="qs-detach-dropzone" aria-hidden="true">
        {t('topbar.releaseToOpen', { label: ghost.label })}
      </div>
      <div className="qs-detach-ghost" aria-hidden="true" style={{ left: ghost.x, top: ghost.y }}>
        {ghost.label}
      </div>
    </>
  );

  return { onPointerDown, clickSuppressed, overlay };
}
