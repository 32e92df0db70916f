import { act, fireEvent, render, renderHook, screen } from '@testing-library/react';
import { ResizeHandle } from './ResizeHandle';
import { RIGHT_COLLAPSED_KEY } from './panelSizes';
import { useEditorLayout } from './useEditorLayout';

describe('the editor page panels', () => {
  beforeEach(() => localStorage.clear());

  it.each([
    ['left, dragged right', 'left', [0, 'start'], [500, 'end'], 560],
    ['left, dragged left', 'left', [0, 'start'], [-100, 'move'], 180],
    ['right, dragged left (it grows)', 'right', [0, 'start'], [-100, 'end'], 420],
    ['right, dragged right', 'right', [0, 'start'], [200, 'end'], 200],
  ] as const)('%s stays within its bounds', (_name, side, start, end, expected) => {
    const { result } = renderHook(() => useEditorLayout(false));
    act(() => result.current[side].onDrag(start[0], start[1]));
    act(() => result.current[side].onDrag(end[0], end[1]));
    expect(result.current[side].width).toBe(expected);
  });

  it('arrow keys on a handle move a panel edge by 10 px', () => {
    function Harness() {
      const layout = useEditorLayout(false);
      return (
        <>
          <ResizeHandle orientation="vertical" label="Resize left panel" onDrag={layout.left.onDrag} onStep={layout.left.onStep} />
          <output>{layout.left.width}</output>
        </>
      );
    }
    render(<Harness />);
    const handle = screen.getByRole('separator', { name: 'Resize left panel' });
    fireEvent.keyDown(handle, { key: 'ArrowRight' });
    fireEvent.keyDown(handle, { key: 'ArrowRight' });
    fireEvent.keyDown(handle, { key: 'ArrowLeft' });
    expect(screen.getByRole('status').textContent).toBe('290');
  });

  it('stores the right panel\'s collapsed state on wide screens only', () => {
    const wide = renderHook(() => useEditorLayout(false));
    expect(wide.result.current.rightCollapsed).toBe(true);
    act(() => wide.result.current.setRightCollapsed(false));
    expect(localStorage.getItem(RIGHT_COLLAPSED_KEY)).toBe('false');
    expect(renderHook(() => useEditorLayout(false)).result.current.rightCollapsed).toBe(false);

    const phone = renderHook(() => useEditorLayout(true));
    expect(phone.result.current.rightCollapsed).toBe(true);
    expect(phone.result.current.leftCollapsed).toBe(true);
  });
});
