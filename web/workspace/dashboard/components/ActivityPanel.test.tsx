import { cleanup, render, screen } from '@testing-library/react';
import { I18nProvider } from '@/i18n';
import { ActivityPanel } from './ActivityPanel';

// The chart's module, counted when it is asked for.
const asked = vi.hoisted(() => ({ count: 0 }));
vi.mock('./ActivityChart', () => {
  asked.count += 1;
  return { default: () => <p>the chart</p> };
});

const panel = () => (
  <I18nProvider initialLocale="en">
    <ActivityPanel sessions={[]} now={new Date('2026-03-02T12:00:00')} />
  </I18nProvider>
);

describe('the activity panel', () => {
  afterEach(cleanup);

  it('asks for the chart library only once it has been painted, then draws the chart at once on later visits', async () => {
    const { container } = render(panel());
    // First drawn with the chart's stand-in, of the chart's height.
    expect(screen.queryByText('the chart')).toBeNull();
    expect(asked.count).toBe(0);
    expect(container.querySelector<HTMLElement>('.qs-dash-bars > div')?.style.height).toBe('150px');
    expect(await screen.findByText('the chart')).toBeTruthy();
    expect(asked.count).toBe(1);
    cleanup();

    render(panel());
    expect(screen.getByText('the chart')).toBeTruthy();
    expect(asked.count).toBe(1);
  });
});
