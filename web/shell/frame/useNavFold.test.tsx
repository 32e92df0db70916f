// The top bar measures its tabs only when their widths can have changed: a
// page switch with every label shown must not read the layout, since that
// would lay out the page being shown within the switch itself.
import { act, cleanup, render } from '@testing-library/react';
import { useRef } from 'react';
import { useNavFold } from './useNavFold';

// Each tab is 100 px wide; the bar's room is set per test.
let barWidth = 1000;
function Bar({ current }: { current: string }) {
  const bar = useRef<HTMLElement>(null);
  const nav = useRef<HTMLElement>(null);
  const fold = useNavFold(bar, nav, true, 'en|tabs', current);
  return (
    <header ref={bar}>
      <nav ref={nav} data-fold={fold}>
        {['a', 'b', 'c', 'd'].map((page) => (
          <button key={page}>{page}</button>
        ))}
      </nav>
    </header>
  );
}

beforeEach(() => {
  vi.spyOn(HTMLElement.prototype, 'offsetWidth', 'get').mockImplementation(function (this: HTMLElement) {
    return this.tagName === 'BUTTON' ? 100 : 0;
  });
  vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockImplementation(() => barWidth);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const fold = (view: ReturnType<typeof render>) => view.container.querySelector('nav')?.dataset.fold;

describe('the top bar fold on a page switch', () => {
  it.each([
    // Four tabs of 100 px fit in 1000 px with their labels: switching pages reads no layout.
    ['every label shown', 1000, 'full', 0],
    // 300 px: labels do not fit, icons (whose widths the mock keeps at 100 px) neither, so the menu;
    // the current page's label changes the icons' width, so a switch measures again.
    ['folded', 300, 'menu', 1],
  ])('%s', (_name, width, expectedFold, measuresOnSwitch) => {
    barWidth = width;
    const view = render(<Bar current="a" />);
    expect(fold(view)).toBe(expectedFold);
    const reads = vi.spyOn(window, 'getComputedStyle');
    act(() => view.rerender(<Bar current="b" />));
    expect(reads.mock.calls.length > 0).toBe(measuresOnSwitch > 0);
    expect(fold(view)).toBe(expectedFold);
  });
});
