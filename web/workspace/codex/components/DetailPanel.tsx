// The detail panel beside the list: the open entries as tabs, a strip to
// move it by, a handle on its left edge to widen it.
import { useEffect, useRef, type PointerEvent as ReactPointerEvent, type ReactNode } from 'react';
import type { LocalCodexEntry } from '../../../data/functions';
import { useI18n } from '../../../i18n';
import { clampPanelOffset, clampPanelWidth, type Offset } from '../model/panelGeometry';

/** Below this window width the panel flows under the list (see the style sheet). */
const STACKED_BELOW = 1180;

/** Follows the pointer from a press until it is let go. */
function dragFrom(event: ReactPointerEvent, onMove: (dx: number, dy: number) => void): void {
  event.preventDefault();
  const startX = event.clientX;
  const startY = event.clientY;
  const move = (moved: PointerEvent) => onMove(moved.clientX - startX, moved.clientY - startY);
  const stop = () => {
    window.removeEventListener('pointermove', move);
    window.removeEventListener('pointerup', stop);
    window.removeEventListener('pointercancel', stop);
  };
  window.addEventListener('pointermove', move);
  window.addEventListener('pointerup', stop);
  window.addEventListener('pointercancel', stop);
}

export function DetailPanel({ tabs, selectedId, width, offset, onWidth, onOffset, onSelectTab, onCloseTab, onClose, onEditInEditor, onExpand, children }: {
  tabs: readonly LocalCodexEntry[];
  selectedId: string;
  width: number;
  offset: Offset;
  onWidth: (width: number) => void;
  onOffset: (offset: Offset) => void;
  onSelectTab: (id: string) => void;
  onCloseTab: (id: string) => void;
  onClose: () => void;
  onEditInEditor: () => void;
  onExpand: () => void;
  children: ReactNode;
}) {
  const { t } = useI18n();
  const panel = useRef<HTMLElement>(null);

  // Where the panel sits under the list, a chosen entry brings it into view.
  useEffect(() => {
    if (typeof matchMedia === 'function' && matchMedia(`(max-width: ${STACKED_BELOW - 1}px)`).matches) panel.current?.scrollIntoView?.({ block: 'nearest' });
  }, [selectedId]);

  const startResize = (event: ReactPointerEvent) => {
    const startWidth = panel.current?.getBoundingClientRect().width ?? width;
    dragFrom(event, (dx) => onWidth(clampPanelWidth(startWidth - dx)));
  };
  const startMove = (event: ReactPointerEvent) => {
    const start = offset;
    const box = panel.current?.getBoundingClientRect();
    dragFrom(event, (dx, dy) =>
      onOffset(clampPanelOffset({ x: start.x + dx, y: start.y + dy }, { width: box?.width ?? width, height: box?.height ?? 0 }, { width: window.innerWidth, height: window.innerHeight })),
    );
  };

  return (
    <aside
      ref={panel}
      className="detail"
      aria-label={tabs.find((entry) => entry.id === selectedId)?.name || t('codex.title')}
      style={{ transform: offset.x || offset.y ? `translate(${offset.x}px, ${offset.y}px)` : undefined }}
    >
      <div className="detail__resize" role="separator" aria-orientation="vertical" aria-label={t('codex.resizePanel')} onPointerDown={startResize} />
      <div className="detail__drag" title={t('codex.dragToMove')} aria-label={t('codex.dragToMove')} onPointerDown={startMove}>
        <span aria-hidden="true">⋮⋮⋮</span>
      </div>
      <div className="detail__head">
        {tabs.length > 1 ? (
          <div className="detail__tabs" role="tablist" aria-label={t('codex.openEntries')}>
            {tabs.map((entry) => (
              <div key={entry.id} className={`detail__tab${entry.id === selectedId ? ' is-active' : ''}`}>
                <button type="button" role="tab" aria-selected={entry.id === selectedId} className="detail__tab-name" onClick={() => onSelectTab(entry.id)}>
                  {entry.emoji} {entry.name}
                </button>
                <button type="button" className="detail__tab-close" aria-label={t('common.close')} title={t('common.close')} onClick={() => onCloseTab(entry.id)}>
                  ×
                </button>
              </div>
            ))}
          </div>
        ) : (
          <span className="detail__spacer" />
        )}
        <div className="detail__actions">
          <button type="button" className="codex-icon-btn" aria-label={t('codex.openInEditor')} title={t('codex.openInEditor')} onClick={onEditInEditor}>
            ✎
          </button>
          <button type="button" className="codex-icon-btn" aria-label={t('codex.expandEntry')} title={t('codex.expandEntry')} onClick={onExpand}>
            ⛶
          </button>
          <button type="button" className="codex-icon-btn" aria-label={t('common.close')} title={t('common.close')} onClick={onClose}>
            ×
          </button>
        </div>
      </div>
      <div className="detail__content">{children}</div>
    </aside>
  );
}
