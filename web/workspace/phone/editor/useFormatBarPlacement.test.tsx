// The format bar follows the visual viewport: a keyboard opening under a
// focused field moves it up, the viewport's scroll moves it again, and the
// keyboard closing puts it back.
import { act, renderHook, waitFor } from '@testing-library/react';
import { useFormatBarPlacement } from './useFormatBarPlacement';

class FakeViewport extends EventTarget {
  height = window.innerHeight;
  offsetTop = 0;
  scale = 1;
  change(fields: Partial<Pick<FakeViewport, 'height' | 'offsetTop'>>, event: 'resize' | 'scroll') {
    Object.assign(this, fields);
    this.dispatchEvent(new Event(event));
  }
}

let viewport: FakeViewport;
let field: HTMLInputElement;

beforeEach(() => {
  viewport = new FakeViewport();
  Object.defineProperty(window, 'visualViewport', { configurable: true, value: viewport });
  Object.defineProperty(window.navigator, 'maxTouchPoints', { configurable: true, value: 5 });
  field = document.body.appendChild(document.createElement('input'));
});
afterEach(() => {
  field.remove();
  Object.defineProperty(window, 'visualViewport', { configurable: true, value: undefined });
  Object.defineProperty(window.navigator, 'maxTouchPoints', { configurable: true, value: 0 });
});

describe('the format bar over the keyboard', () => {
  it('follows the viewport while a field has the focus', async () => {
    const { result, rerender } = renderHook(({ expanded }) => useFormatBarPlacement(expanded), { initialProps: { expanded: false } });
    expect(result.current).toBeNull();
    act(() => field.focus());
    act(() => viewport.change({ height: window.innerHeight - 300 }, 'resize'));
    await waitFor(() => expect(result.current).toEqual({ bottom: 300, textRoom: 56 }));
    act(() => viewport.change({ offsetTop: 100 }, 'scroll'));
    await waitFor(() => expect(result.current).toEqual({ bottom: 200, textRoom: 56 }));
    rerender({ expanded: true });
    await waitFor(() => expect(result.current).toEqual({ bottom: 200, textRoom: 104 }));
    act(() => viewport.change({ height: window.innerHeight, offsetTop: 0 }, 'resize'));
    await waitFor(() => expect(result.current).toBeNull());
  });

  it('goes back under the text once the field loses the focus', async () => {
    const { result } = renderHook(() => useFormatBarPlacement(false));
    act(() => field.focus());
    act(() => viewport.change({ height: window.innerHeight - 300 }, 'resize'));
    await waitFor(() => expect(result.current).not.toBeNull());
    act(() => field.blur());
    await waitFor(() => expect(result.current).toBeNull());
  });
});
