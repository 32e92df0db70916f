import { act, renderHook, waitFor } from '@testing-library/react';
import { useFormattingState } from './formattingState';
import { makeTestEditor } from './testEditor';

const text = (words: string) => ({ type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: words }] }] }) as never;

/** Past the paint after which the hook looks at the editor again. */
const afterPaint = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

describe('useFormattingState', () => {
  it('follows the editor once after the paint that follows a burst of transactions, not inside each', async () => {
    const editor = makeTestEditor(text('Hello world'));
    let renders = 0;
    const { result } = renderHook(() => {
      renders += 1;
      return useFormattingState(editor);
    });
    await waitFor(() => expect(result.current.canUndo).toBe(false));
    const before = renders;
    act(() => {
      editor.commands.setTextSelection({ from: 1, to: 6 });
      editor.commands.toggleBold();
      for (let i = 0; i < 10; i += 1) editor.commands.setTextSelection({ from: 1, to: 6 - (i % 2) });
      editor.commands.setTextSelection({ from: 1, to: 6 });
    });
    // Nothing was worked out inside the transactions.
    expect(result.current.bold).toBe(false);
    await waitFor(() => expect(result.current).toMatchObject({ bold: true, hasSelection: true, canUndo: true }));
    expect(renders - before).toBe(1);
  });

  it('does not render again while typing leaves the formatting as it was', async () => {
    const editor = makeTestEditor(text('Hello'));
    act(() => {
      editor.commands.insertContentAt(6, '!');
    });
    let renders = 0;
    const { result } = renderHook(() => {
      renders += 1;
      return useFormattingState(editor);
    });
    await waitFor(() => expect(result.current.canUndo).toBe(true));
    const before = renders;
    for (const key of 'abc') {
      act(() => {
        editor.commands.insertContent(key);
      });
      await afterPaint();
    }
    expect(editor.getText()).toBe('Hello!abc');
    expect(renders).toBe(before);
  });

  it('shows nothing for a destroyed editor or none', () => {
    const editor = makeTestEditor(text('Hello'));
    editor.destroy();
    expect(renderHook(() => useFormattingState(editor)).result.current.canUndo).toBe(false);
    expect(renderHook(() => useFormattingState(null)).result.current.bold).toBe(false);
  });
});
