import { fireEvent, screen } from '@testing-library/react';
import { installFakeHost, removeFakeHost } from '../../platform/testing/fakeNativeHost';
import { renderInEnglish } from '../../workspace/editor/testRender';
import { useAppStore } from '../store';
import { useTabDetachDrag } from './useTabDetachDrag';

function Tab() {
  const drag = useTabDetachDrag();
  return (
    <>
      <button type="button" onPointerDown={(e) => drag.onPointerDown('canvas', 'Canvas', e)} onClick={() => !drag.clickSuppressed() && useAppStore.getState().ui.setPage('dashboard')}>
        Canvas
      </button>
      {drag.overlay}
    </>
  );
}

const move = (x: number, y: number) => fireEvent.pointerMove(window, { clientX: x, clientY: y });

afterEach(() => removeFakeHost());

describe('dragging a tab down', () => {
  beforeEach(() => {
    useAppStore.getState().ui.setDetachedPage('canvas', false);
    useAppStore.getState().ui.setPage('dashboard');
  });

  it('arms with a ghost over the drop zone, and a release before the line only ends it', () => {
    const host = installFakeHost('main');
    renderInEnglish(<Tab />);
    fireEvent.pointerDown(screen.getByRole('button'), { button: 0, clientX: 100, clientY: 10 });
    move(130, 30);
    expect(screen.getByText('Release to open “Canvas” in a separate window')).toBeTruthy();
    fireEvent.pointerUp(window);
    expect(screen.queryByText('Release to open “Canvas” in a separate window')).toBeNull();
    expect(host.invoked).toEqual([]);
  });

  it('detaches past the line, switches to the page and says so, and the release selects no tab', async () => {
    const host = installFakeHost('main');
    renderInEnglish(<Tab />);
    fireEvent.pointerDown(screen.getByRole('button'), { button: 0, clientX: 100, clientY: 10 });
    move(100, 59);
    await vi.waitFor(() => expect(useAppStore.getState().ui.currentPage).toBe('canvas'));
    fireEvent.click(screen.getByRole('button'));
    expect(useAppStore.getState().ui.currentPage).toBe('canvas');
    expect(host.invoked).toEqual([{ command: 'open_detached_window', args: { label: 'detached-canvas', route: '/' } }]);
    expect(useAppStore.getState().ui.toasts.map((toast) => toast.title)).toContain('Canvas opened in a new window');
  });
});
