// The top bar measures its tabs only when their widths can have changed, and
// never in a page switch's own commit while the tabs can tell it: reading the
// layout there would lay out the page being shown within the switch itself.
// A switch resizes the tabs of the icons fold (the current page keeps its
// label); the resize observer then reports, after the browser's layout, and
// the fold follows before paint.
import { act, cleanup, render } from '@testing-library/react';
import { useRef } from 'react';
import { useNavFold } from './useNavFold';

const PAGES = ['a', 'b', 'c', 'd'];
// A tab with its label is 100 px wide (page d's label 200 px), one with its icon alone 40 px.
const labelled = (page: string) => (page === 'd' ? 200 : 100);
let barWidth = 1000;

function Bar({ current }: { current: string }) {
  const bar = useRef<HTMLElement>(null);
  const nav = useRef<HTMLElement>(null);
  const fold = useNavFold(bar, nav, true, 'en|tabs', current);
  return (
    <header ref={bar}>
      <nav ref={nav} data-fold={fold}>
        {fold === 'menu' ? (
          <button data-page="menu">menu</button>
        ) : (
          PAGES.map((page) => (
            <button key={page} data-page={page} data-active={page === current}>
              {page}
            </button>
          ))
        )}
      </nav>
    </header>
  );
}

/** Stands in for the browser's observer: `resize()` reports every observed element, as after a layout. */
const observers = new Set<FakeObserver>();
class FakeObserver {
  constructor(private readonly report: () => void) {}
  observe() {
    observers.add(this);
  }
  unobserve() {}
  disconnect() {
    observers.delete(this);
  }
  static resize() {
    for (const observer of [...observers]) observer.report();
  }
}

beforeEach(() => {
  barWidth = 1000;
  vi.stubGlobal('ResizeObserver', FakeObserver);
  vi.spyOn(HTMLElement.prototype, 'offsetWidth', 'get').mockImplementation(function (this: HTMLElement) {
    if (this.tagName !== 'BUTTON') return 0;
    const page = this.dataset.page ?? '';
    if (page === 'menu') return 60;
    const fold = this.closest('nav')?.dataset.fold;
    return fold === 'full' || this.dataset.active === 'true' ? labelled(page) : 40;
  });
  vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockImplementation(() => barWidth);
});
afterEach(() => {
  cleanup();
  observers.clear();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const fold = (view: ReturnType<typeof render>) => view.container.querySelector('nav')?.dataset.fold;

describe('the top bar fold on a page switch', () => {
  it.each([
    // All labels (500 px) fit in 1000 px: the tabs keep their widths.
    { name: 'every label shown', width: 1000, to: 'b', before: 'full', readsInSwitch: false, after: 'full' },
    // In 300 px the labels do not fit, the icons with a's label do (220 px), and with b's too.
    { name: 'icons, the new label fits', width: 300, to: 'b', before: 'icons', readsInSwitch: false, after: 'icons' },
    // d's label makes the icons row 320 px: the observer's report folds the tabs into the menu.
    { name: 'icons, the new label does not fit', width: 300, to: 'd', before: 'icons', readsInSwitch: false, after: 'menu' },
    // Under the menu no tab resizes, so the switch itself measures (the new label might let the icons fit).
    { name: 'menu', width: 100, to: 'b', before: 'menu', readsInSwitch: true, after: 'menu' },
  ])('$name', ({ width, to, before, readsInSwitch, after }) => {
    barWidth = width;
    const view = render(<Bar current="a" />);
    act(() => FakeObserver.resize());
    expect(fold(view)).toBe(before);

    const reads = vi.spyOn(window, 'getComputedStyle');
    act(() => view.rerender(<Bar current={to} />));
    expect(reads.mock.calls.length > 0).toBe(readsInSwitch);
    act(() => FakeObserver.resize());
    expect(fold(view)).toBe(after);
  });
});
