import { useEffect, useRef } from 'react';
import { useI18n } from '../../../i18n';
import type { LocalCanvas } from '../../../data/functions';

export interface NodeContextMenuProps {
  x: number;
  y: number;
  canPaste: boolean;
  otherCanvases: readonly LocalCanvas[];
  copyStyle(): void;
  pasteStyle(): void;
  moveTo(canvasId: string): void;
  close(): void;
}

export function NodeContextMenu({ x, y, canPaste, otherCanvases, copyStyle, pasteStyle, moveTo, close }: NodeContextMenuProps) {
  const { t } = useI18n();
  const ref = useRef<HTMLDivElement | null>(null);
  useEffect(() => {
    const outside = (event: Event) => {
      if (!ref.current?.contains(event.target as Node)) close();
    };
    document.addEventListener('pointerdown', outside, true);
    document.addEventListener('contextmenu', outside, true);
    return () => {
      document.removeEventListener('pointerdown', outside, true);
      document.removeEventListener('contextmenu', outside, true);
    };
  }, [close]);
  const item = (label: string, run: () => void, disabled = false) => (
    <button type="button" role="menuitem" className="canvas-context-menu__item" disabled={disabled} onClick={() => (close(), run())}>
      {label}
    </button>
  );
  return (
    <div ref={ref} className="canvas-context-menu" role="menu" style={{ left: x, top: y }}>
      {item(t('canvas.contextMenuCopyStyle'), copyStyle)}
      {item(t('canvas.contextMenuPasteStyle'), pasteStyle, !canPaste)}
      {otherCanvases.length > 0 && (
        <>
          <div className="canvas-context-menu__heading">{t('canvas.contextMenuMoveTo')}</div>
          {otherCanvases.map((canvas) => (
            <button key={canvas.id} type="button" role="menuitem" className="canvas-context-menu__item canvas-context-menu__item--target" onClick={() => (close(), moveTo(canvas.id))}>
              {canvas.name}
            </button>
          ))}
        </>
      )}
    </div>
  );
}
