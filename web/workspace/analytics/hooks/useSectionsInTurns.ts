// New figures reach the page a section at a time: a section whose props
// changed keeps what it drew until a page turn of its own comes, so the
// figures of a finished analysis are laid out section by section, never the
// whole page in one frame. A section seen for the first time is drawn as it
// comes (its own reveal is staged already).
import { useEffect, useReducer, useRef, type Key, type ReactElement } from 'react';
import { awaitPageTurn } from './pageTurns';

/** The shallow comparison the sections' memo makes: equal props draw the same section. */
function sameProps(a: Record<string, unknown>, b: Record<string, unknown>): boolean {
  const keys = Object.keys(a);
  if (keys.length !== Object.keys(b).length) return false;
  return keys.every((key) => Object.is(a[key], b[key]));
}

export function useSectionsInTurns(sections: readonly ReactElement[]): ReactElement[] {
  const drawn = useRef(new Map<Key, ReactElement>());
  const newest = useRef(new Map<Key, ReactElement>());
  const waiting = useRef(new Map<Key, () => void>());
  const [, redraw] = useReducer((n: number) => n + 1, 0);

  const shown = sections.map((section, at) => {
    const key = section.key ?? at;
    newest.current.set(key, section);
    const was = drawn.current.get(key);
    if (!was || sameProps(was.props as Record<string, unknown>, section.props as Record<string, unknown>)) {
      drawn.current.set(key, section);
      return section;
    }
    return was;
  });

  useEffect(() => {
    for (const [key, section] of newest.current) {
      if (drawn.current.get(key) === section || waiting.current.has(key)) continue;
      waiting.current.set(
        key,
        awaitPageTurn(() => {
          waiting.current.delete(key);
          const latest = newest.current.get(key);
          if (latest) drawn.current.set(key, latest);
          redraw();
        }),
      );
    }
  });

  useEffect(() => {
    const pending = waiting.current;
    return () => {
      for (const leave of pending.values()) leave();
      pending.clear();
    };
  }, []);

  return shown;
}
