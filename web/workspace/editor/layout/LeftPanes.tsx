// The open left tabs stacked in rail order, each with a height share that the
// dividers between them move. Shares are stored per set of open tabs.
import { Fragment, useRef, useState, type ReactNode } from 'react';
import { moveDivider, PANE_KEY_STEP, readSplit, writeSplit } from './panelSizes';
import { ResizeHandle } from './ResizeHandle';

export interface LeftPanesProps<Tab extends string> {
  tabs: readonly Tab[];
  dividerLabel: string;
  renderTab: (tab: Tab) => ReactNode;
}

export function LeftPanes<Tab extends string>({ tabs, dividerLabel, renderTab }: LeftPanesProps<Tab>) {
  const key = tabs.join(',');
  const [state, setState] = useState(() => ({ key, shares: readSplit(tabs) }));
  const boxRef = useRef<HTMLDivElement>(null);
  const dragStart = useRef<number[] | null>(null);
  // Another set of open tabs has its own stored split.
  const shares = state.key === key ? state.shares : readSplit(tabs);
  const setShares = (next: number[]) => setState({ key, shares: next });

  const commit = (next: number[]) => {
    setShares(next);
    writeSplit(tabs, next);
  };

  return (
    <div className="editor-left-panes" ref={boxRef}>
      {tabs.map((tab, index) => (
        <Fragment key={tab}>
          {index > 0 && (
            <ResizeHandle
              orientation="horizontal"
              label={dividerLabel}
              className="editor-pane-divider"
              onStep={(direction) => commit(moveDivider(shares, index - 1, direction * PANE_KEY_STEP))}
              onDrag={(deltaPx, phase) => {
                if (phase === 'start') dragStart.current = shares;
                const base = dragStart.current ?? shares;
                const height = boxRef.current?.clientHeight || 1;
                const next = moveDivider(base, index - 1, (deltaPx / height) * 100);
                if (phase === 'end') {
                  dragStart.current = null;
                  commit(next);
                } else setShares(next);
              }}
            />
          )}
          <div className="editor-left-pane" data-tab={tab} style={{ flexGrow: shares[index] ?? 0, flexShrink: 1, flexBasis: 0 }}>
            {renderTab(tab)}
          </div>
        </Fragment>
      ))}
    </div>
  );
}
