import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { I18nProvider } from '../../i18n';
import { loadAppSettings, saveAppSettings } from '../../shell/settings';
import { useAppStore } from '../../shell/store';
import { Settings } from './SettingsPage';
import { cancelWritingReminder, pendingWritingReminder } from './reminders';

// The window has no notification service: reminders ask and send nothing.
vi.mock('./reminders/notificationService', () => ({ notificationService: () => null }));

const saves = vi.hoisted(() => ({ list: [] as Record<string, unknown>[] }));
vi.mock('../../data/functions', async (importOriginal) => {
  const real = await importOriginal<typeof import('../../data/functions')>();
  return {
    ...real,
    dbSaveAiSettings: async (patch: Parameters<typeof real.dbSaveAiSettings>[0]) => {
      saves.list.push({ ...patch });
      return real.dbSaveAiSettings(patch);
    },
  };
});

const KEY_MAP = 'quillstead:secure:quillstead-ai-api-keys';

function renderPage(locale = 'en') {
  return render(
    <I18nProvider initialLocale={locale}>
      <Settings />
    </I18nProvider>,
  );
}

async function openGroup(name: string) {
  fireEvent.click(await screen.findByRole('button', { name }));
}

beforeEach(() => {
  saves.list = [];
});
afterEach(() => {
  cleanup();
  cancelWritingReminder();
});

describe('the AI keys', () => {
  beforeEach(() => {
    // The keys are stored, but this window's load of them failed: the store holds none.
    sessionStorage.setItem(KEY_MAP, JSON.stringify({ OpenAI: 'sk-stored' }));
    act(() => {
      const { ai } = useAppStore.getState();
      ai.setProvider('OpenAI');
      ai.setApiKeys({});
      ai.setApiKey('');
      ai.setModel('gpt-5.4');
      ai.setWritingStyle([]);
    });
  });

  it('are neither deleted nor rewritten by opening the page or changing other AI settings', async () => {
    renderPage();
    await openGroup('AI Settings');
    // The writer memory of the open project is part of the AI group.
    expect(await screen.findByRole('heading', { name: 'What AI remembers about this book' })).toBeTruthy();
    fireEvent.click(await screen.findByRole('button', { name: 'Gothic tone' }));
    await waitFor(() => expect(saves.list).toHaveLength(1));
    expect(saves.list[0]).toMatchObject({ provider: 'OpenAI', model: 'gpt-5.4', writingStyle: ['Gothic tone'] });
    expect(Object.keys(saves.list[0])).not.toContain('apiKey');
    expect(Object.keys(saves.list[0])).not.toContain('apiKeys');
    cleanup();
    expect(sessionStorage.getItem(KEY_MAP)).toBe(JSON.stringify({ OpenAI: 'sk-stored' }));
  });

  it('change only when the writer types one, and then only the keys are written', async () => {
    renderPage();
    await openGroup('AI Settings');
    fireEvent.change(await screen.findByLabelText('API Key'), { target: { value: 'sk-typed' } });
    await waitFor(() => expect(sessionStorage.getItem(KEY_MAP)).toBe(JSON.stringify({ OpenAI: 'sk-typed' })));
    expect(saves.list).toEqual([{ apiKey: 'sk-typed', apiKeys: { OpenAI: 'sk-typed' } }]);
  });

  it('choosing OpenAI while the model is OpenRouter’s "auto" takes OpenAI’s first model', async () => {
    act(() => {
      useAppStore.getState().ai.setProvider('OpenRouter');
      useAppStore.getState().ai.setModel('openrouter/auto');
    });
    renderPage();
    await openGroup('AI Settings');
    fireEvent.click(await screen.findByRole('radio', { name: /Direct access to GPT-4/ }));
    expect(useAppStore.getState().ai.model).toBe('gpt-5.5');
    await waitFor(() => expect(saves.list.at(-1)).toMatchObject({ provider: 'OpenAI', model: 'gpt-5.5' }));
  });
});

describe('general settings', () => {
  it('sends the accessibility event only once the change is stored', async () => {
    const seen: boolean[] = [];
    const onChange = () => void loadAppSettings().then((s) => seen.push(s.highContrast));
    window.addEventListener('settings:a11y-changed', onChange);
    try {
      renderPage();
      await openGroup('Miscellaneous');
      fireEvent.click(await screen.findByRole('switch', { name: 'High contrast' }));
      expect(document.documentElement.dataset.highContrast).toBe('true');
      await waitFor(() => expect(seen).toEqual([true]));
    } finally {
      window.removeEventListener('settings:a11y-changed', onChange);
    }
  });

  it.each([
    ['letters', 'abc', 0],
    ['a negative number', '-300', 0],
    ['a whole number', '2500', 2500],
  ])('stores a daily goal typed as %s as %s', async (_what, typed, stored) => {
    renderPage();
    await openGroup('Miscellaneous');
    fireEvent.change(await screen.findByLabelText('Daily word goal'), { target: { value: typed } });
    await waitFor(async () => expect((await loadAppSettings()).dailyGoal).toBe(stored));
    expect(useAppStore.getState().ui.dailyGoal).toBe(stored);
  });

  it('lists the reminder days from the locale’s first weekday and keeps them in order', async () => {
    await saveAppSettings({ reminderEnabled: true, reminderDays: [1, 5] });
    renderPage();
    await openGroup('Miscellaneous');
    const days = await screen.findByRole('group', { name: 'Remind on days' });
    const buttons = within(days).getAllByRole('button');
    expect(buttons.map((b) => b.dataset.day)).toEqual(['0', '1', '2', '3', '4', '5', '6']);
    expect(buttons[0].textContent).toBe('Sun');
    fireEvent.click(buttons[3]); // Wednesday
    await waitFor(async () => expect((await loadAppSettings()).reminderDays).toEqual([1, 3, 5]));
    expect(pendingWritingReminder()?.getHours()).toBe(9);
    cleanup();

    renderPage('ru');
    await openGroup('Разное');
    const russian = within(await screen.findByRole('group', { name: 'Дни напоминаний' })).getAllByRole('button');
    expect(russian[0].dataset.day).toBe('1');
  });

  it('tells the writer where keys and manuscripts are kept, and claims no encryption', async () => {
    renderPage();
    await openGroup('Miscellaneous');
    await screen.findByText('Where your keys and manuscripts are kept');
    expect(screen.queryByText(/encrypted at rest/i)).toBeNull();
  });

  it('sends the canvas line style to the canvas once it is stored', async () => {
    const types: unknown[] = [];
    const onType = (event: Event) => types.push((event as CustomEvent).detail);
    window.addEventListener('canvasEdgeTypeChanged', onType);
    try {
      renderPage();
      await openGroup('Miscellaneous');
      const straight = await screen.findByRole('button', { name: 'Straight' });
      await waitFor(() => expect(straight.hasAttribute('disabled')).toBe(false));
      fireEvent.click(straight);
      await waitFor(() => expect(types).toEqual(['straight']));
      expect((await loadAppSettings()).canvasEdgeType).toBe('straight');
    } finally {
      window.removeEventListener('canvasEdgeTypeChanged', onType);
    }
  });

  it('says so when a group has nothing to set up yet', async () => {
    renderPage();
    expect(await screen.findByText('Nothing to set up here in this version.')).toBeTruthy();
    await openGroup('Appearance');
    expect(screen.queryByText('Nothing to set up here in this version.')).toBeNull();
  });
});
