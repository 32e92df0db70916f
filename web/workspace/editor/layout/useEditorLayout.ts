// Panel widths and open states of the editor page. Widths live for the
// page's life; the right panel's collapsed flag is stored.
import { useCallback, useRef, useState } from 'react';
import { clampWidth, LEFT_PANEL_WIDTH, readRightCollapsed, RIGHT_PANEL_WIDTH, writeRightCollapsed, type WidthBounds } from './panelSizes';

function useWidth(bounds: WidthBounds, sign: 1 | -1) {
  const [width, setWidth] = useState(bounds.initial);
  const widthRef = useRef(width);
  widthRef.current = width;
  const dragStart = useRef(width);
  const onDrag = useCallback(
    (deltaPx: number, phase: 'start' | 'move' | 'end') => {
      if (phase === 'start') {
        dragStart.current = widthRef.current;
        return;
      }
      setWidth(clampWidth(dragStart.current + sign * deltaPx, bounds));
    },
    [bounds, sign],
  );
  const onStep = useCallback(
    (direction: 1 | -1) => setWidth((current) => clampWidth(current + sign * direction * bounds.step, bounds)),
    [bounds, sign],
  );
  return { width, onDrag, onStep };
}

export function useEditorLayout(phone: boolean) {
  // The left panel grows to the right of its handle, the right panel to the left of its own.
  const left = useWidth(LEFT_PANEL_WIDTH, 1);
  const right = useWidth(RIGHT_PANEL_WIDTH, -1);
  const [leftCollapsed, setLeftCollapsed] = useState(phone);
  const [storedRightCollapsed, setStoredRightCollapsed] = useState(readRightCollapsed);
  // On phones both panels start collapsed, whatever was stored for wide screens.
  const [phoneRightCollapsed, setPhoneRightCollapsed] = useState(true);
  const rightCollapsed = phone ? phoneRightCollapsed : storedRightCollapsed;

  const setRightCollapsed = useCallback(
    (collapsed: boolean) => {
      if (phone) {
        setPhoneRightCollapsed(collapsed);
        return;
      }
      setStoredRightCollapsed(collapsed);
      writeRightCollapsed(collapsed);
    },
    [phone],
  );

  return { left, right, leftCollapsed: phone && leftCollapsed, setLeftCollapsed, rightCollapsed, setRightCollapsed };
}
