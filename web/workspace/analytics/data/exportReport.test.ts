// The report through the save routine: each answer of the dialog and of the
// write, and what the writer is told about it.
import { callService, isDesktop } from '@/platform/native';
import { makeTranslator } from '@/i18n';
import { reportFailureNotice, reportNotice, saveReport } from './exportReport';

vi.mock('@/platform/native', async (importOriginal) => ({
  ...(await importOriginal<typeof import('@/platform/native')>()),
  isDesktop: vi.fn(() => true),
  callService: vi.fn(),
}));

const t = makeTranslator('en');
const downloads: string[] = [];

beforeEach(() => {
  downloads.length = 0;
  vi.mocked(isDesktop).mockReturnValue(true);
  vi.mocked(callService).mockReset();
  URL.createObjectURL = vi.fn(() => 'blob:report');
  URL.revokeObjectURL = vi.fn();
  vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
    downloads.push(this.download);
  });
});
afterEach(() => vi.restoreAllMocks());

async function noticeFor(text: string) {
  try {
    return reportNotice(await saveReport(text), t);
  } catch (error) {
    return reportFailureNotice(error, text, t);
  }
}

describe('exporting the report', () => {
  it.each([
    ['saved where the writer chose', true, { saved: true, fileName: 'My report.md' }, { tone: 'success', title: 'Report exported', description: 'Saved as My report.md' }],
    ['the dialog cancelled', true, { saved: false }, { tone: 'info', title: 'Report not exported', description: 'The save was cancelled, so no file was written.' }],
    ['a plain browser downloads it', false, null, { tone: 'success', title: 'Report exported', description: 'Downloaded as analytics-report.md' }],
  ])('%s', async (_name, desktop, answer, expected) => {
    vi.mocked(isDesktop).mockReturnValue(desktop);
    vi.mocked(callService).mockResolvedValue(answer);
    expect(await noticeFor('# Report')).toMatchObject(expected);
    expect(downloads).toEqual(desktop ? [] : ['analytics-report.md']);
  });

  it('offers the dialog the Markdown name and filter, with the text as bytes', async () => {
    vi.mocked(callService).mockResolvedValue({ saved: true, fileName: 'analytics-report.md' });
    await saveReport('# Звіт');
    const [service, operation, args] = vi.mocked(callService).mock.calls[0];
    expect([service, operation]).toEqual(['dialog', 'save_file']);
    expect(args).toMatchObject({ fileName: 'analytics-report.md', filters: [{ extensions: ['md'] }] });
    const bytes = Uint8Array.from(atob(args!.base64 as string), (c) => c.charCodeAt(0));
    expect(new TextDecoder().decode(bytes)).toBe('# Звіт');
  });

  it('a failed write is an error with its reason and offers the report as a download', async () => {
    vi.mocked(callService).mockRejectedValue('could not save analytics-report.md: Permission denied');
    const notice = await noticeFor('# Report');
    expect(notice).toMatchObject({ tone: 'error', title: 'Could not export the report.', description: 'could not save analytics-report.md: Permission denied' });
    expect(downloads).toEqual([]);
    expect(notice.action?.label).toBe('Download instead');
    notice.action?.onClick();
    expect(downloads).toEqual(['analytics-report.md']);
  });
});
