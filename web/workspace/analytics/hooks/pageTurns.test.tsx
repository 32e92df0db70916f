import { act, cleanup, render } from '@testing-library/react';
import { memo, useEffect, useLayoutEffect, useState, type ReactElement } from 'react';
import { awaitPageTurn } from './pageTurns';
import { useSectionsInTurns } from './useSectionsInTurns';

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

/** One frame: its paint, then the task after it, where a turn runs. */
const frame = () => act(() => vi.advanceTimersByTime(17));

/** One frame as the window runs it, nothing batched for the test: what a turn draws is on screen when its task ends. */
function bareFrame() {
  const scope = globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean };
  const was = scope.IS_REACT_ACT_ENVIRONMENT;
  scope.IS_REACT_ACT_ENVIRONMENT = false;
  try {
    vi.advanceTimersByTime(17);
  } finally {
    scope.IS_REACT_ACT_ENVIRONMENT = was;
  }
}

describe('page turns', () => {
  it('draws each queued update within its own turn, one turn a frame', () => {
    const log: string[] = [];
    function Piece({ name }: { name: string }) {
      const [on, setOn] = useState(false);
      useEffect(
        () =>
          awaitPageTurn(() => {
            log.push(`turn ${name}`);
            setOn(true);
          }),
        [],
      );
      useLayoutEffect(() => void (on && log.push(`drawn ${name}`)), [on]);
      return null;
    }
    render(
      <>
        <Piece name="a" />
        <Piece name="b" />
      </>,
    );
    expect(log).toEqual([]);
    bareFrame();
    expect(log).toEqual(['turn a', 'drawn a']);
    bareFrame();
    expect(log).toEqual(['turn a', 'drawn a', 'turn b', 'drawn b']);
  });

  it('leaves out a turn taken back before it came', () => {
    const ran: string[] = [];
    const leave = awaitPageTurn(() => void ran.push('left'));
    awaitPageTurn(() => void ran.push('kept'));
    leave();
    frame();
    expect(ran).toEqual(['kept']);
  });
});

describe('sections in turns', () => {
  const Figure = memo(function Figure({ label, value }: { label: string; value: number }) {
    return <p data-testid={label}>{value}</p>;
  });
  function Page({ a, b, extra }: { a: number; b: number; extra?: boolean }) {
    const sections: ReactElement[] = [<Figure key="a" label="a" value={a} />, <Figure key="b" label="b" value={b} />];
    if (extra) sections.push(<Figure key="c" label="c" value={1} />);
    return <>{useSectionsInTurns(sections)}</>;
  }
  const shown = (view: ReturnType<typeof render>) => ['a', 'b', 'c'].map((label) => view.queryByTestId(label)?.textContent ?? '-').join(' ');

  it('redraws changed sections one a turn, and draws a new section at once', () => {
    const view = render(<Page a={1} b={1} />);
    expect(shown(view)).toBe('1 1 -');
    view.rerender(<Page a={2} b={2} extra />);
    expect(shown(view)).toBe('1 1 1');
    frame();
    expect(shown(view)).toBe('2 1 1');
    frame();
    expect(shown(view)).toBe('2 2 1');
  });

  it('takes the newest figures when its turn comes, and redraws nothing whose props are the same', () => {
    const view = render(<Page a={1} b={1} />);
    view.rerender(<Page a={2} b={1} />);
    view.rerender(<Page a={3} b={1} />);
    frame();
    expect(shown(view)).toBe('3 1 -');
  });
});
