import { useEffect, useRef } from 'react';

export interface MenuEntry {
  key: string;
  label: string;
  danger?: boolean;
  onSelect: () => void;
}

interface ProjectMenuProps {
  entries: MenuEntry[];
  onClose: () => void;
}

/** The open card menu: closes on Escape or a press elsewhere; arrows move through it, wrapping. */
export function ProjectMenu({ entries, onClose }: ProjectMenuProps) {
  const panel = useRef<HTMLDivElement | null>(null);

  useEffect(() => {
    const onPointer = (event: MouseEvent) => {
      const target = event.target as Element | null;
      if (target?.closest?.('.menu-panel, .menu-button')) return;
      onClose();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        onClose();
        return;
      }
      if (event.key !== 'ArrowDown' && event.key !== 'ArrowUp') return;
      const items = [...(panel.current?.querySelectorAll<HTMLElement>("[role='menuitem']") ?? [])];
      if (items.length === 0) return;
      event.preventDefault();
      const at = items.indexOf(document.activeElement as HTMLElement);
      const step = event.key === 'ArrowDown' ? 1 : -1;
      const next = at < 0 ? (step > 0 ? 0 : items.length - 1) : (at + step + items.length) % items.length;
      items[next].focus();
    };
    document.addEventListener('mousedown', onPointer);
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('mousedown', onPointer);
      document.removeEventListener('keydown', onKey);
    };
  }, [onClose]);

  return (
    <div className="menu-panel" role="menu" ref={panel} onClick={(event) => event.stopPropagation()}>
      {entries.map((entry) => (
        <button
          key={entry.key}
          type="button"
          role="menuitem"
          className={`menu-item${entry.danger ? ' danger' : ''}`}
          data-menu-entry={entry.key}
          onClick={() => {
            onClose();
            entry.onSelect();
          }}
        >
          {entry.label}
        </button>
      ))}
    </div>
  );
}
