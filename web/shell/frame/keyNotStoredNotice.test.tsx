import { renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { appEvents } from '../../data/events';
import { useAppStore } from '../store';
import { useKeyNotStoredNotice } from './useFrameEffects';

describe('the notice for a key the keyring refused', () => {
  afterEach(() => {
    document.documentElement.removeAttribute('lang');
    localStorage.clear();
  });

  // The window's own locale (the document's lang) wins over the stored choice, which another window may have changed.
  it.each([
    [null, null, 'AI key not saved — the system keyring is unavailable'],
    [null, 'ru', 'Ключ ИИ не сохранён — системное хранилище ключей недоступно'],
    ['ua', 'ru', 'Ключ ШІ не збережено — системне сховище ключів недоступне'],
  ])('is shown as an error toast (lang %s, stored %s)', (lang, stored, title) => {
    if (lang) document.documentElement.setAttribute('lang', lang);
    if (stored) localStorage.setItem('quillstead:locale', stored);
    const { unmount } = renderHook(() => useKeyNotStoredNotice());
    appEvents.emit('secure:key-not-stored', {});
    expect(useAppStore.getState().ui.toasts.at(-1)).toMatchObject({ tone: 'error', title });
    unmount();
  });
});
