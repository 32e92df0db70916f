import { useCallback, useEffect, useRef, useState } from 'react';

export const TOAST_MS = 1900;

/** One short line at a time; a new text restarts the full time. */
export function useShellToast(): { text: string | null; visible: boolean; toast: (text: string) => void } {
  const [text, setText] = useState<string | null>(null);
  const [visible, setVisible] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const toast = useCallback((next: string) => {
    if (timer.current !== null) clearTimeout(timer.current);
    setText(next);
    setVisible(true);
    timer.current = setTimeout(() => {
      timer.current = null;
      setVisible(false);
    }, TOAST_MS);
  }, []);
  useEffect(() => () => {
    if (timer.current !== null) clearTimeout(timer.current);
  }, []);
  return { text, visible, toast };
}
