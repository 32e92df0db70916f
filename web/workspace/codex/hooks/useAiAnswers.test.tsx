import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { I18nProvider } from '../../../i18n';
import { useAppStore } from '../../../shell/store';
import { APIClient } from '../../ai/client';
import { useBuilderClient, type StreamResult } from '../../ai/prompts';
import { useAiAnswers, type AiRequest } from './useAiAnswers';

/** A request the test answers itself: it sends pieces, then ends it. */
function scripted() {
  let onChunk: (piece: string) => void = () => {};
  let signal: AbortSignal | undefined;
  let end: (result: StreamResult) => void = () => {};
  const request: AiRequest = (stream) => {
    onChunk = stream.onChunk;
    signal = stream.signal;
    return new Promise((resolve) => (end = resolve));
  };
  return {
    request,
    send: (piece: string) => act(() => onChunk(piece)),
    end: (result: StreamResult) => act(async () => end(result)),
    aborted: () => signal?.aborted ?? false,
  };
}

const wrapper = ({ children }: { children: ReactNode }) => <I18nProvider initialLocale="en">{children}</I18nProvider>;
const toasts = () => useAppStore.getState().ui.toasts;

function withKey(key: string) {
  const client = new APIClient();
  client.setProvider('OpenAI');
  client.setApiKey(key);
  useBuilderClient(client);
}

beforeEach(() => {
  withKey('sk-test');
  for (const toast of toasts()) useAppStore.getState().ui.removeToast(toast.id);
});

describe('AI answers of the codex', () => {
  it('shows the answer as it streams and keeps it once done', async () => {
    const { result } = renderHook(() => useAiAnswers('p1'), { wrapper });
    const call = scripted();
    act(() => void result.current.ask('voice:a', call.request));
    expect(result.current.answers['voice:a']).toEqual({ text: '', busy: true, failure: null });
    call.send('Her lines ');
    call.send('hold steady.');
    await waitFor(() => expect(result.current.answers['voice:a']).toEqual({ text: 'Her lines hold steady.', busy: true, failure: null }));
    await call.end({ text: 'Her lines hold steady.', error: null });
    expect(result.current.answers['voice:a']).toEqual({ text: 'Her lines hold steady.', busy: false, failure: null });
  });

  it('a request that fails midway leaves no half answer: the slot and a notice say it failed', async () => {
    const { result } = renderHook(() => useAiAnswers('p1'), { wrapper });
    const call = scripted();
    act(() => void result.current.ask('suggest:Eldorian', call.request));
    call.send('1. The Eldorian');
    await call.end({ text: '1. The Eldorian', error: new Error('Connection lost') });
    expect(result.current.answers['suggest:Eldorian']).toEqual({ text: '', busy: false, failure: 'Connection lost' });
    expect(toasts()).toEqual([expect.objectContaining({ tone: 'error', title: 'AI error', description: 'Connection lost' })]);
  });

  it('asking again stops the first request, whose late answer never lands; other slots run on', async () => {
    const { result } = renderHook(() => useAiAnswers('p1'), { wrapper });
    const [first, second, other] = [scripted(), scripted(), scripted()];
    act(() => void result.current.ask('suggest:Eldorian', first.request));
    act(() => void result.current.ask('suggest:Harbor', other.request));
    act(() => void result.current.ask('suggest:Eldorian', second.request));
    expect([first.aborted(), other.aborted()]).toEqual([true, false]);
    await second.end({ text: 'Fresh.', error: null });
    first.send('Stale piece');
    await first.end({ text: 'Stale.', error: null });
    await other.end({ text: 'Harbor notes.', error: null });
    expect(result.current.answers).toEqual({
      'suggest:Eldorian': { text: 'Fresh.', busy: false, failure: null },
      'suggest:Harbor': { text: 'Harbor notes.', busy: false, failure: null },
    });
  });

  it('another project stops and forgets the answers', async () => {
    const { result, rerender } = renderHook(({ projectId }) => useAiAnswers(projectId), { wrapper, initialProps: { projectId: 'p1' } });
    const call = scripted();
    act(() => void result.current.ask('voice:a', call.request));
    rerender({ projectId: 'p2' });
    expect(call.aborted()).toBe(true);
    await call.end({ text: 'For the old project.', error: null });
    expect(result.current.answers).toEqual({});
  });

  it('sends nothing without a key and says where to add one', () => {
    withKey('');
    const { result } = renderHook(() => useAiAnswers('p1'), { wrapper });
    const request = vi.fn();
    act(() => void result.current.ask('voice:a', request));
    expect(request).not.toHaveBeenCalled();
    expect(result.current.answers).toEqual({});
    expect(toasts()).toEqual([expect.objectContaining({ title: 'AI not configured' })]);
  });
});
