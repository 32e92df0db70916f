import { act, fireEvent, screen } from '@testing-library/react';
import { installFakeHost, removeFakeHost } from '../../../platform/testing/fakeNativeHost';
import { useAppStore } from '../../../shell/store';
import { renderInEnglish } from '../../editor/testRender';
import { APIClient } from '../client';
import { useBuilderClient } from '../prompts';
import { startAiPanelBridge } from './aiPanelBridge';
import { DetachedAiPanel, EMPTY_SNAPSHOT } from './DetachedAiPanel';
import { panelState, resetAiPanel } from './panelStore';

afterEach(() => removeFakeHost());

describe('the main window feeding the AI panel window', () => {
  beforeEach(() => {
    resetAiPanel();
    useAppStore.getState().ui.setRightPanelDetached(true);
  });

  it('sends snapshots that say a key is set without carrying it', async () => {
    const host = installFakeHost('main');
    const client = new APIClient();
    client.setApiKey('sk-secret-value');
    useBuilderClient(client);
    useAppStore.getState().ai.setApiKey('sk-secret-value');
    const stop = startAiPanelBridge(() => ({ editor: null, t: (k) => k }));
    await vi.waitFor(() => expect(host.emitted.some((e) => e.event === 'xwin:panel-snapshot')).toBe(true));
    stop();
    const snapshots = host.emitted.filter((e) => e.event === 'xwin:panel-snapshot');
    for (const { payload } of snapshots) {
      expect(JSON.stringify(payload)).not.toContain('sk-secret-value');
      expect(payload).toMatchObject({ hasApiKey: true });
    }
  });

  it('runs the intents from the panel window here, and a reattach brings the panel home once', async () => {
    const host = installFakeHost('main');
    const stop = startAiPanelBridge(() => ({ editor: null, t: (k) => k }));
    await vi.waitFor(() => expect(host.emitted.length).toBeGreaterThan(0)); // listening
    host.deliver('xwin:panel-intent', { type: 'setChatInput', value: 'From the other window' });
    expect(panelState().chatInput).toBe('From the other window');
    host.deliver('xwin:panel-intent', { type: 'reattach' });
    host.deliver('xwin:panel-intent', { type: 'reattach' });
    await vi.waitFor(() => expect(host.invoked).toEqual([{ command: 'close_detached_window', args: { label: 'detached-ai-panel' } }]));
    expect(useAppStore.getState().ui.rightPanelDetached).toBe(false);
    // Once home, intents of a window that is going are not run.
    host.deliver('xwin:panel-intent', { type: 'setChatInput', value: 'late' });
    expect(panelState().chatInput).toBe('From the other window');
    stop();
  });
});

describe('the AI panel window', () => {
  it('draws the snapshot, sends the writer\'s typing, and hands the panel back when its window closes', async () => {
    const host = installFakeHost('detached-ai-panel');
    const deliver = (event: string, payload: unknown) => act(() => host.deliver(event, payload));
    renderInEnglish(<DetachedAiPanel />);
    expect(host.emitted.map((e) => e.payload)).toEqual([{ type: 'snapshotRequest' }]);
    deliver('xwin:panel-snapshot', {
      ...EMPTY_SNAPSHOT,
      connected: true,
      hasApiKey: true,
      messages: [{ id: 'm1', role: 'assistant', content: 'The harbour at dawn.' }],
    });
    fireEvent.click(await screen.findByRole('tab', { name: 'Chat' }));
    expect(await screen.findByText('The harbour at dawn.')).toBeTruthy();
    fireEvent.change(screen.getByRole('textbox'), { target: { value: 'More fog' } });
    expect(host.emitted.at(-1)?.payload).toEqual({ type: 'setChatInput', value: 'More fog' });

    // Closed by its title bar, twice, while an answer streams: handed back once, without asking.
    deliver('xwin:panel-snapshot', { ...EMPTY_SNAPSHOT, isStreaming: true });
    deliver('xwin:flush-before-close', 1500);
    deliver('xwin:flush-before-close', 1500);
    await vi.waitFor(() => expect(host.invoked).toEqual([{ command: 'close_detached_window', args: { label: 'detached-ai-panel' } }]));
    expect(host.emitted.filter((e) => (e.payload as { type: string }).type === 'reattach')).toHaveLength(1);
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
