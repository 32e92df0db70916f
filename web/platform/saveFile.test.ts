// The saving routine: what the writer's answer in the dialog leads to, and
// when the file goes to the web view's downloads instead.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { callService, isDesktop } from './native';
import { SaveFailedError, saveBlobWithDialog, saveTextWithDialog } from './saveFile';

vi.mock('./native', async (importOriginal) => ({
  ...(await importOriginal<typeof import('./native')>()),
  isDesktop: vi.fn(() => true),
  callService: vi.fn(),
}));

const clicks: { name: string; type: string }[] = [];

beforeEach(() => {
  clicks.length = 0;
  vi.mocked(isDesktop).mockReturnValue(true);
  vi.mocked(callService).mockReset();
  URL.createObjectURL = vi.fn(() => 'blob:test');
  URL.revokeObjectURL = vi.fn();
  vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
    clicks.push({ name: this.download, type: vi.mocked(URL.createObjectURL).mock.calls.at(-1)?.[0] instanceof Blob ? (vi.mocked(URL.createObjectURL).mock.calls.at(-1)![0] as Blob).type : '' });
  });
});

afterEach(() => vi.restoreAllMocks());

describe('in the desktop program', () => {
  it('hands the dialog a name, one filter and the bytes, never a path, and reports where it saved', async () => {
    vi.mocked(callService).mockResolvedValue({ saved: true, fileName: 'Book (2).docx' });
    const outcome = await saveBlobWithDialog(new Blob(['héllo'], { type: 'application/x-test' }), 'Book.docx', ['docx']);
    expect(outcome).toEqual({ status: 'saved', fileName: 'Book (2).docx' });
    const [service, operation, args] = vi.mocked(callService).mock.calls[0];
    expect([service, operation]).toEqual(['dialog', 'save_file']);
    expect(Object.keys(args!).sort()).toEqual(['base64', 'fileName', 'filters']);
    expect(args).toMatchObject({ fileName: 'Book.docx', filters: [{ name: 'Export', extensions: ['docx'] }] });
    expect(atob(args!.base64 as string)).toBe(String.fromCharCode(...new TextEncoder().encode('héllo')));
    expect(clicks).toEqual([]);
  });

  it('a cancelled dialog writes nothing, downloads nothing and is not a success', async () => {
    vi.mocked(callService).mockResolvedValue({ saved: false });
    expect(await saveTextWithDialog('text', 'a.txt', ['txt'])).toEqual({ status: 'cancelled' });
    expect(clicks).toEqual([]);
  });

  it('a write that failed is an error with its reason, not a download', async () => {
    vi.mocked(callService).mockRejectedValue('could not save a.txt: No space left on device');
    const error = await saveTextWithDialog('text', 'a.txt', ['txt']).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(SaveFailedError);
    expect((error as Error).message).toBe('could not save a.txt: No space left on device');
    expect(clicks).toEqual([]);
  });

  it.each([
    'dialog.save_file not allowed by ACL',
    'the save dialog is not available in this build',
    'native bridge unavailable',
  ])('where there is no dialog ("%s") the file is downloaded', async (refusal) => {
    vi.mocked(callService).mockRejectedValue(refusal);
    expect(await saveTextWithDialog('text', 'a.txt', ['txt'])).toEqual({ status: 'downloaded', fileName: 'a.txt' });
    expect(clicks).toEqual([{ name: 'a.txt', type: 'text/plain;charset=utf-8' }]);
  });
});

it('in a plain browser the file is downloaded under its name and type', async () => {
  vi.mocked(isDesktop).mockReturnValue(false);
  expect(await saveTextWithDialog('{}', 'data.json', ['json'], { mimeType: 'application/json' })).toEqual({ status: 'downloaded', fileName: 'data.json' });
  expect(clicks).toEqual([{ name: 'data.json', type: 'application/json' }]);
  expect(callService).not.toHaveBeenCalled();
});
