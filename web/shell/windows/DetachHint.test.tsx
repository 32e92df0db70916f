import { fireEvent, screen } from '@testing-library/react';
import { installFakeHost, removeFakeHost } from '../../platform/testing/fakeNativeHost';
import { renderInEnglish } from '../../workspace/editor/testRender';
import { APP_SETTINGS_FILE, loadAppSettings } from '../settings';
import { useAppStore } from '../store';
import { DetachHint, hintDue } from './DetachHint';

function hostWith(monitors: number | 'fails', stored: Record<string, unknown> = {}) {
  const host = installFakeHost('main');
  host.files.set(APP_SETTINGS_FILE, JSON.stringify(stored));
  const service = host.service;
  host.service = async (name, operation, args) => {
    if (name === 'window' && operation === 'available_monitors') {
      if (monitors === 'fails') throw 'no monitor list';
      return monitors;
    }
    return service(name, operation, args);
  };
  return host;
}

afterEach(() => removeFakeHost());

describe('the detach hint', () => {
  it.each<[string, number | 'fails', Record<string, unknown>, boolean]>([
    ['two monitors', 2, {}, true],
    ['one monitor', 1, {}, false],
    ['a failed monitor query', 'fails', {}, false],
    ['a dismissed hint', 3, { detachHintDismissed: true }, false],
  ])('with %s is shown: %s', async (_, monitors, stored, due) => {
    hostWith(monitors, stored);
    expect(await hintDue()).toBe(due);
  });

  it('is never due outside the desktop program', async () => {
    expect(await hintDue()).toBe(false);
  });

  it('shows on a detachable page and, dismissed, is stored as such', async () => {
    hostWith(2);
    useAppStore.getState().ui.setPage('planning');
    renderInEnglish(<DetachHint />);
    expect(await screen.findByText('Tip: open Codex, Planning, Canvas, or Comments in a separate window on another monitor.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Got it' }));
    expect(screen.queryByRole('status')).toBeNull();
    await vi.waitFor(async () => expect((await loadAppSettings()).detachHintDismissed).toBe(true));
  });
});
