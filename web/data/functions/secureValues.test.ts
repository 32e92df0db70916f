import { forgetWindowState } from '@/platform/windowState';
import { installFakeHost, removeFakeHost } from '../../platform/testing/fakeNativeHost';
import {
  AI_KEY_SECURE_NAME,
  prefetchSecureValue,
  readSecureValue,
  removeSecureValue,
  storeSecureValue,
} from './secureValues';

/** A credential store behind the fake bridge; every command is recorded. */
function keyring() {
  const values = new Map<string, string>();
  const commands: string[] = [];
  const host = installFakeHost();
  host.invoke = vi.fn(async (command: string, args: Record<string, unknown> = {}) => {
    commands.push(command);
    const key = String(args.key);
    if (command === 'get_secure_value') return values.get(key) ?? null;
    if (command === 'store_secure_value') values.set(key, String(args.value));
    if (command === 'delete_secure_value') values.delete(key);
    return null;
  });
  return { values, reads: () => commands.filter((c) => c === 'get_secure_value').length };
}

beforeEach(() => {
  forgetWindowState('native db warnings', 'secure value prefetch');
});
afterEach(() => {
  removeFakeHost();
  sessionStorage.clear();
});

describe('secure values read ahead at start-up', () => {
  it('hands the early answer to the first reader only', async () => {
    const store = keyring();
    store.values.set(AI_KEY_SECURE_NAME, 'sk-early');
    prefetchSecureValue(AI_KEY_SECURE_NAME);
    prefetchSecureValue(AI_KEY_SECURE_NAME); // asked twice, read once
    expect(store.reads()).toBe(1);
    await expect(readSecureValue(AI_KEY_SECURE_NAME)).resolves.toBe('sk-early');
    expect(store.reads()).toBe(1);
    store.values.set(AI_KEY_SECURE_NAME, 'sk-later');
    await expect(readSecureValue(AI_KEY_SECURE_NAME)).resolves.toBe('sk-later');
    expect(store.reads()).toBe(2);
  });

  it.each([
    ['stored', () => storeSecureValue(AI_KEY_SECURE_NAME, 'sk-new'), 'sk-new'],
    ['removed', () => removeSecureValue(AI_KEY_SECURE_NAME), null],
  ])('never answers a value older than one %s after the read began', async (_what, write, expected) => {
    const store = keyring();
    store.values.set(AI_KEY_SECURE_NAME, 'sk-old');
    prefetchSecureValue(AI_KEY_SECURE_NAME);
    await write();
    await expect(readSecureValue(AI_KEY_SECURE_NAME)).resolves.toBe(expected);
  });

  it('does nothing in a plain browser, where the values live in the tab', async () => {
    prefetchSecureValue(AI_KEY_SECURE_NAME);
    await storeSecureValue(AI_KEY_SECURE_NAME, 'sk-tab');
    await expect(readSecureValue(AI_KEY_SECURE_NAME)).resolves.toBe('sk-tab');
  });
});
