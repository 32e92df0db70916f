import { autoUpdate, flip as flipMiddleware, offset, shift, useFloating, type Placement } from '@floating-ui/react';
import { useEffect, useLayoutEffect, useRef, useState, type HTMLAttributes, type MouseEvent as ReactMouseEvent, type ReactNode, type RefObject } from 'react';
import { createPortal } from 'react-dom';
import { cx } from './cx';
import { usePrefersReducedMotion } from './hooks';

export const DROPDOWN_CLOSE_DELAY_MS = 220;
const ITEM_SELECTOR = '[role="menuitem"],[role="option"]';

export interface DropdownProps extends Omit<HTMLAttributes<HTMLDivElement>, 'children'> {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  anchorRef: RefObject<HTMLElement | null>;
  placement?: Placement;
  flip?: boolean;
  matchTriggerWidth?: boolean;
  portalClassName?: string;
  closeOnSelect?: boolean;
  children?: ReactNode;
}

const MENU_RULES = `.qs-dropdown{position:absolute;background:var(--qs-panel2,var(--panel2));border:1px solid var(--qs-line,var(--line));border-radius:var(--qs-r-sm);box-shadow:var(--qs-elev-3,var(--shadow-lg));z-index:var(--qs-z-dropdown,1600);outline:none;overflow:hidden;min-width:160px;}`;
const MENU_MOTION = `.qs-dropdown.qs-dropdown--open{animation:qs-menu var(--qs-t-base);transform-origin:top;}`;

export function Dropdown({
  open,
  onOpenChange,
  anchorRef,
  placement = 'bottom-start',
  flip = true,
  matchTriggerWidth = false,
  portalClassName,
  closeOnSelect = true,
  className,
  style,
  children,
  ...rest
}: DropdownProps) {
  const reducedMotion = usePrefersReducedMotion();
  const [mounted, setMounted] = useState(open);
  const menuRef = useRef<HTMLDivElement | null>(null);
  const { refs, floatingStyles, isPositioned } = useFloating({
    open: mounted,
    strategy: 'absolute',
    placement,
    middleware: [offset(4), ...(flip ? [flipMiddleware()] : []), shift({ padding: 8 })],
    whileElementsMounted: autoUpdate,
    elements: { reference: anchorRef.current },
  });

  // Stay mounted through the closing moment so a quick reopen does not flicker.
  useEffect(() => {
    if (open) {
      setMounted(true);
      return;
    }
    const timer = setTimeout(() => setMounted(false), DROPDOWN_CLOSE_DELAY_MS);
    return () => clearTimeout(timer);
  }, [open]);

  useLayoutEffect(() => {
    refs.setReference(anchorRef.current);
  }, [anchorRef, refs, mounted]);

  useEffect(() => {
    if (!open || !mounted) return;
    const frame = requestAnimationFrame(() => {
      const menu = menuRef.current;
      if (!menu) return;
      const first = menu.querySelector<HTMLElement>(ITEM_SELECTOR);
      (first ?? menu).focus();
    });
    return () => cancelAnimationFrame(frame);
  }, [open, mounted]);

  useEffect(() => {
    if (!open) return;
    const items = () => Array.from(menuRef.current?.querySelectorAll<HTMLElement>(ITEM_SELECTOR) ?? []);
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        event.preventDefault();
        onOpenChange(false);
        anchorRef.current?.focus();
        return;
      }
      const list = items();
      if (list.length === 0) return;
      const index = list.indexOf(document.activeElement as HTMLElement);
      let next: number | null = null;
      if (event.key === 'ArrowDown') next = index < 0 ? 0 : (index + 1) % list.length;
      else if (event.key === 'ArrowUp') next = index <= 0 ? list.length - 1 : index - 1;
      else if (event.key === 'Home') next = 0;
      else if (event.key === 'End') next = list.length - 1;
      if (next === null) return;
      event.preventDefault();
      list[next].focus();
    };
    const onPointer = (event: PointerEvent | MouseEvent) => {
      const target = event.target as Node | null;
      if (!target) return;
      if (menuRef.current?.contains(target) || anchorRef.current?.contains(target)) return;
      if (portalClassName && target instanceof Element && target.closest(`.${CSS.escape(portalClassName)}`)) return;
      onOpenChange(false);
    };
    document.addEventListener('keydown', onKey);
    document.addEventListener('mousedown', onPointer);
    return () => {
      document.removeEventListener('keydown', onKey);
      document.removeEventListener('mousedown', onPointer);
    };
  }, [open, onOpenChange, anchorRef, portalClassName]);

  if (!mounted) return null;
  const onClick = (event: ReactMouseEvent<HTMLDivElement>) => {
    if (!closeOnSelect) return;
    const item = (event.target as Element).closest(ITEM_SELECTOR);
    if (item && item.closest('.qs-dropdown')) requestAnimationFrame(() => onOpenChange(false));
  };
  const anchorWidth = anchorRef.current?.getBoundingClientRect().width;

  return createPortal(
    <>
      <style>{MENU_RULES + (reducedMotion ? '' : MENU_MOTION)}</style>
      <div
        ref={(node) => {
          menuRef.current = node;
          refs.setFloating(node);
        }}
        role="menu"
        tabIndex={-1}
        aria-hidden={!open}
        className={cx('qs-dropdown', open && 'qs-dropdown--open', portalClassName, className)}
        style={{
          ...floatingStyles,
          ...(matchTriggerWidth && anchorWidth ? { minWidth: anchorWidth } : {}),
          ...(open ? {} : { display: 'none' }),
          visibility: isPositioned ? undefined : 'hidden',
          ...style,
        }}
        onClick={onClick}
        {...rest}
      >
        {children}
      </div>
    </>,
    document.body,
  );
}
