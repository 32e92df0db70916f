// Puts a long page on screen a piece at a time, one piece per frame, each
// time the page is shown: what is there is painted, and the window answers,
// before the next piece is laid out. A piece is built the first time it is
// revealed and kept afterwards, hidden while its turn has not come again, so
// a later visit lays the page out again piece by piece without building it.
import { useEffect, useState } from 'react';
import { awaitPageTurn } from './pageTurns';

export interface StagedReveal {
  /** Pieces that exist (revealed at least once). */
  built: number;
  /** Pieces shown during this visit. */
  revealed: number;
}

interface Stage extends StagedReveal {
  shown: boolean;
}

export function useStagedReveal(total: number, shown: boolean): StagedReveal {
  const [stage, setStage] = useState<Stage>({ built: 0, revealed: 0, shown });
  let current = stage;
  // Derived while rendering: the page and its first frame come in the same commit, never the whole page at once.
  if (stage.shown !== shown) {
    current = { built: stage.built, revealed: 0, shown };
    setStage(current);
  }
  const { revealed } = current;
  useEffect(() => {
    if (!shown || revealed >= total) return;
    return awaitPageTurn(() =>
      setStage((s) => {
        const next = Math.min(total, s.revealed + 1);
        return { ...s, revealed: next, built: Math.max(s.built, next) };
      }),
    );
  }, [shown, revealed, total]);
  return { built: Math.min(current.built, total), revealed: Math.min(revealed, total) };
}
