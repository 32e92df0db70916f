import { forgetWindowState } from '@/platform/windowState';
import { act, renderHook, waitFor } from '@testing-library/react';
import { bindSceneCrdtDoc } from './sceneCrdt';
import { editorComparableText } from './editorContent';
import { useSceneEditor, type UseSceneEditorOptions } from './useSceneEditor';

const content = JSON.stringify({ type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'Bound text.' }] }] });

beforeEach(() => forgetWindowState('crdt store'));

describe('useSceneEditor', () => {
  it('reports bound only once the CRDT document is rendered, and follows the editable flag', async () => {
    const { doc } = bindSceneCrdtDoc('p', 's', content);
    const scrollRef = { current: null };
    const { result, rerender } = renderHook((props: UseSceneEditorOptions) => useSceneEditor(props), {
      initialProps: { typewriterMode: false, editorScrollRef: scrollRef, collaborationDoc: doc, editable: true },
    });
    expect(result.current.saveStatus).toBe('saved');
    await waitFor(() => expect(result.current.bound).toBe(true));
    expect(editorComparableText(result.current.editor)).toBe('Bound text.');

    rerender({ typewriterMode: false, editorScrollRef: scrollRef, collaborationDoc: doc, editable: false });
    expect(result.current.editor?.isEditable).toBe(false);
  });

  it('calls the update handler on local changes, marked as not remote', () => {
    const { result } = renderHook(() =>
      useSceneEditor({ typewriterMode: false, editorScrollRef: { current: null }, collaborationDoc: null, editable: true }),
    );
    const seen: boolean[] = [];
    result.current.onUpdateRef.current = (_editor, change) => seen.push(change.remote);
    act(() => {
      result.current.editor?.commands.insertContent('typed');
    });
    expect(seen).toEqual([false]);
    expect(result.current.bound).toBe(true);
  });
});
