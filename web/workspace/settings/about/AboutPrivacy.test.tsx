// The About group and the privacy block as the page shows them: the build's
// version, the startup update check stored as the writer sets it, the
// product's pages, and the usage-data switch that only sets its key.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { I18nProvider } from '../../../i18n';
import { loadAppSettings } from '../../../shell/settings';
import { Settings } from '../index';

const packageVersion = JSON.parse(readFileSync(join(__dirname, '../../../package.json'), 'utf8')).version as string;
const productUrl = JSON.parse(readFileSync(join(__dirname, '../../../../src/config/build_settings.json'), 'utf8')).QS_PRODUCT_URL as string;

function renderPage() {
  return render(
    <I18nProvider initialLocale="en">
      <Settings />
    </I18nProvider>,
  );
}

beforeEach(() => localStorage.clear());
afterEach(cleanup);

describe('About Quillstead', () => {
  it('shows the build version, stores the startup check as switched, and links the product pages', async () => {
    renderPage();
    fireEvent.click(await screen.findByRole('button', { name: 'About' }));
    const block = (await screen.findByText('About Quillstead')).closest('section')!;
    expect(within(block).getByTestId('about-version').textContent).toBe(packageVersion);

    const toggle = await within(block).findByRole('switch', { name: 'Check for updates on startup' });
    expect(toggle.getAttribute('aria-checked')).toBe('true');
    fireEvent.click(toggle);
    await waitFor(async () => expect((await loadAppSettings()).autoUpdateCheck).toBe(false));

    expect(within(block).getByRole('link', { name: 'Privacy Policy' }).getAttribute('href')).toBe(`${productUrl}/privacy`);
    expect(within(block).getByRole('link', { name: 'Terms of Service' }).getAttribute('href')).toBe(`${productUrl}/terms`);
  });
});

describe('the privacy block', () => {
  it('is off by default, writes "1" when switched on and removes the key when switched off', async () => {
    renderPage();
    fireEvent.click(await screen.findByRole('button', { name: 'Backup & Diagnostics' }));
    const block = (await screen.findByRole('heading', { name: 'Privacy' })).closest('section')!;
    expect(within(block).getByText('Helps us improve Quillstead. No personal data or manuscript content is ever collected.')).toBeTruthy();
    const toggle = within(block).getByRole('switch', { name: 'Share anonymous usage data' });
    expect(toggle.getAttribute('aria-checked')).toBe('false');
    expect(localStorage.getItem('qs_telemetry_enabled')).toBeNull();
    fireEvent.click(toggle);
    expect(localStorage.getItem('qs_telemetry_enabled')).toBe('1');
    fireEvent.click(toggle);
    expect(localStorage.getItem('qs_telemetry_enabled')).toBeNull();
  });
});
