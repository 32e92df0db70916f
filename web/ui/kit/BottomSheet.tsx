import { useEffect, useRef, useState, type ReactNode, type TouchEvent } from 'react';
import { createPortal } from 'react-dom';

export const SHEET_CLOSE_DISTANCE = 120;

export interface BottomSheetProps {
  open: boolean;
  onClose: () => void;
  title?: string;
  maxHeight?: string;
  /** A fraction of the viewport height; wins over `maxHeight`. */
  maxH?: number;
  autoFocus?: boolean;
  children?: ReactNode;
}

const FOCUSABLE = 'button, input, textarea, select, a[href], [tabindex]:not([tabindex="-1"])';

function visibleFocusables(root: HTMLElement): HTMLElement[] {
  return Array.from(root.querySelectorAll<HTMLElement>(FOCUSABLE)).filter(
    (el) => !el.hasAttribute('disabled') && el.getAttribute('tabindex') !== '-1' && el.getClientRects().length > 0,
  );
}

export function BottomSheet({ open, onClose, title, maxHeight = '80vh', maxH, autoFocus = false, children }: BottomSheetProps) {
  const sheetRef = useRef<HTMLDivElement | null>(null);
  const rootRef = useRef<HTMLDivElement | null>(null);
  const startY = useRef<number | null>(null);
  const [drag, setDrag] = useState(0);

  useEffect(() => {
    if (!open) return;
    const previous = document.activeElement as HTMLElement | null;
    const body = document.body;
    const savedOverflow = body.style.overflow;
    body.style.overflow = 'hidden';
    const madeInert: Element[] = [];
    for (const child of Array.from(body.children)) {
      if (child === rootRef.current || child.hasAttribute('inert')) continue;
      child.setAttribute('inert', '');
      madeInert.push(child);
    }
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        onClose();
        return;
      }
      if (event.key !== 'Tab' || !sheetRef.current) return;
      const items = visibleFocusables(sheetRef.current);
      if (items.length === 0) return;
      const first = items[0];
      const last = items[items.length - 1];
      if (event.shiftKey && (document.activeElement === first || !sheetRef.current.contains(document.activeElement))) {
        event.preventDefault();
        last.focus();
      } else if (!event.shiftKey && (document.activeElement === last || !sheetRef.current.contains(document.activeElement))) {
        event.preventDefault();
        first.focus();
      }
    };
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('keydown', onKey);
      body.style.overflow = savedOverflow;
      for (const child of madeInert) child.removeAttribute('inert');
      if (previous && previous.isConnected) previous.focus();
    };
  }, [open, onClose]);

  useEffect(() => {
    if (!open) setDrag(0);
  }, [open]);

  if (!open) return null;

  const onAnimationEnd = () => {
    if (!autoFocus || !sheetRef.current) return;
    const sheet = sheetRef.current;
    requestAnimationFrame(() => visibleFocusables(sheet)[0]?.focus());
  };
  const onTouchStart = (event: TouchEvent) => {
    startY.current = event.touches[0]?.clientY ?? null;
  };
  const onTouchMove = (event: TouchEvent) => {
    if (startY.current === null) return;
    setDrag(Math.max(0, (event.touches[0]?.clientY ?? startY.current) - startY.current));
  };
  const onTouchEnd = () => {
    const distance = drag;
    startY.current = null;
    setDrag(0);
    if (distance > SHEET_CLOSE_DISTANCE) onClose();
  };

  return createPortal(
    <div ref={rootRef} className="bottom-sheet-root" role="dialog" aria-modal="true" aria-label={title}>
      <div className="bottom-sheet-scrim" onClick={onClose} />
      <div
        ref={sheetRef}
        className="bottom-sheet"
        style={{ maxHeight: maxH !== undefined ? `${maxH * 100}vh` : maxHeight, transform: drag ? `translateY(${drag}px)` : undefined }}
        onClick={(event) => event.stopPropagation()}
        onAnimationEnd={onAnimationEnd}
      >
        <div className="bottom-sheet-grabber-wrap" onTouchStart={onTouchStart} onTouchMove={onTouchMove} onTouchEnd={onTouchEnd}>
          <div className="bottom-sheet-grabber" />
        </div>
        {title ? <div className="bottom-sheet-title">{title}</div> : null}
        <div className="bottom-sheet-body">{children}</div>
      </div>
    </div>,
    document.body,
  );
}
