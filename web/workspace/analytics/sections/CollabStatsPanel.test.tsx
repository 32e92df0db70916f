// The member panel's three answers: the members' shares, none recorded, and a failed load.
import { cleanup, render, screen } from '@testing-library/react';
import { fetchCollabStats } from '@/account';
import { I18nProvider } from '@/i18n';
import { CollabStatsPanel } from './CollabStatsPanel';

vi.mock('@/account', async (importOriginal) => ({ ...(await importOriginal<typeof import('@/account')>()), fetchCollabStats: vi.fn() }));

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

function renderPanel() {
  const format = new Intl.NumberFormat('en');
  return render(
    <I18nProvider initialLocale="en">
      <CollabStatsPanel cloudProjectId="cloud-1" formatNumber={(n) => format.format(n)} />
    </I18nProvider>,
  );
}

describe('who contributed', () => {
  it('lists each member by e-mail, else by the start of the user id, with their sync bytes', async () => {
    vi.mocked(fetchCollabStats).mockResolvedValue({
      members: [
        { userId: 'u-1', email: 'ana@example.test', updateBytes: 12500 },
        { userId: '0123456789abcdef', email: '', updateBytes: 40 },
      ],
    });
    const view = renderPanel();
    await screen.findByText('ana@example.test');
    expect(fetchCollabStats).toHaveBeenCalledWith('cloud-1');
    const rows = [...view.container.querySelectorAll('.analytics-collab__row')].map((row) => row.textContent);
    expect(rows).toEqual(['ana@example.test12,500 sync bytes', '0123456740 sync bytes']);
    expect(screen.getByText('Who contributed (cloud sync)')).toBeTruthy();
  });

  it.each([
    ['no member has edited', () => Promise.resolve({ members: [] }), 'No shared edits recorded yet.'],
    ['the load failed', () => Promise.reject(new Error('offline')), 'Could not load member stats.'],
  ])('%s', async (_name, answer, text) => {
    vi.mocked(fetchCollabStats).mockImplementation(answer);
    renderPanel();
    expect(await screen.findByText(text)).toBeTruthy();
  });
});
