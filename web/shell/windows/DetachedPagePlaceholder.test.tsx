import { fireEvent, screen } from '@testing-library/react';
import { installFakeHost, removeFakeHost } from '../../platform/testing/fakeNativeHost';
import { renderInEnglish } from '../../workspace/editor/testRender';
import { useAppStore } from '../store';
import { DetachedPagePlaceholder } from './DetachedPagePlaceholder';

afterEach(() => removeFakeHost());

it('names the page that is elsewhere and brings it back', async () => {
  const host = installFakeHost('main');
  useAppStore.getState().ui.setDetachedPage('codex', true);
  renderInEnglish(<DetachedPagePlaceholder page="codex" pageLabel="Codex" />);
  expect(screen.getByText('Codex is in a separate window')).toBeTruthy();
  fireEvent.click(screen.getByRole('button', { name: 'Bring back' }));
  await vi.waitFor(() => expect(host.invoked).toEqual([{ command: 'close_detached_window', args: { label: 'detached-codex' } }]));
  expect(useAppStore.getState().ui.detachedPages.codex).toBe(false);
});
