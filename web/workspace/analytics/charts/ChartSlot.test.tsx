import { act, cleanup, render, waitFor } from '@testing-library/react';
import { useLayoutEffect } from 'react';
import { ChartSlot, useMarksDrawn } from './ChartSlot';

/** An IntersectionObserver the test moves: `scrollTo(node)` brings that place into view. */
class FakeObserver {
  static all: FakeObserver[] = [];
  nodes: Element[] = [];
  constructor(private readonly report: IntersectionObserverCallback) {
    FakeObserver.all.push(this);
  }
  observe(node: Element) {
    this.nodes.push(node);
  }
  disconnect() {
    this.nodes = [];
  }
  static scrollTo(node: Element) {
    for (const observer of FakeObserver.all.filter((o) => o.nodes.includes(node))) {
      observer.report([{ target: node, isIntersecting: true } as IntersectionObserverEntry], observer as unknown as IntersectionObserver);
    }
  }
}

beforeEach(() => {
  FakeObserver.all = [];
  vi.stubGlobal('IntersectionObserver', FakeObserver);
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const frames = () => act(() => new Promise((done) => setTimeout(done, 60)));

test('a chart far below the fold keeps its place at its size and is built once scrolled near', async () => {
  const view = render(
    <ChartSlot width={300} height={220}>
      <svg data-testid="chart" />
    </ChartSlot>,
  );
  await frames();
  const place = view.container.querySelector<HTMLElement>('.analytics-chart__place')!;
  expect(place.style.width).toBe('300px');
  expect(place.style.height).toBe('220px');
  expect(view.queryByTestId('chart')).toBeNull();
  act(() => FakeObserver.scrollTo(place));
  await waitFor(() => expect(view.queryByTestId('chart')).not.toBeNull());
  expect(view.container.querySelector('.analytics-chart__place')).toBeNull();
});

test('charts that come into view together are built one a turn', async () => {
  const log: string[] = [];
  function Probe({ name }: { name: string }) {
    log.push(`build ${name}`);
    useLayoutEffect(() => void log.push(`on screen ${name}`), [name]);
    return <svg data-testid={name} />;
  }
  const view = render(
    <>
      <ChartSlot width={100} height={100}>
        <Probe name="first" />
      </ChartSlot>
      <ChartSlot width={100} height={100}>
        <Probe name="second" />
      </ChartSlot>
    </>,
  );
  const places = [...view.container.querySelectorAll('.analytics-chart__place')];
  act(() => places.forEach((place) => FakeObserver.scrollTo(place)));
  await waitFor(() => expect(view.queryByTestId('second')).not.toBeNull());
  // The second is built only after the first was put on screen: never both in one task.
  expect(log.indexOf('on screen first')).toBeGreaterThanOrEqual(0);
  expect(log.indexOf('on screen first')).toBeLessThan(log.indexOf('build second'));
});

test('a chart is put on screen with its frame first and its marks in a later turn', async () => {
  const committed: boolean[] = [];
  function Probe() {
    const marks = useMarksDrawn();
    useLayoutEffect(() => void committed.push(marks), [marks]);
    return <svg data-testid="chart" data-marks={String(marks)} />;
  }
  const view = render(
    <ChartSlot width={100} height={100}>
      <Probe />
    </ChartSlot>,
  );
  act(() => FakeObserver.scrollTo(view.container.querySelector('.analytics-chart__place')!));
  await waitFor(() => expect(view.getByTestId('chart').dataset.marks).toBe('true'));
  expect(committed).toEqual([false, true]);
});

test('a chart drawn outside a slot has its marks at once', () => {
  function Probe() {
    return <svg data-testid="chart" data-marks={String(useMarksDrawn())} />;
  }
  expect(render(<Probe />).getByTestId('chart').dataset.marks).toBe('true');
});
