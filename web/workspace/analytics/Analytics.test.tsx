import { act, cleanup, configure, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { appEvents } from '@/data/events';
import * as db from '@/data/functions';
import type { LocalProject } from '@/data/functions/types';
import { startFreshWindow } from '@/data/testing/freshWindow';
import type { PersistenceEngine } from '@/data/persistence';
import { I18nProvider } from '@/i18n';
import { useAppStore } from '@/shell/store';
import { sceneJson } from './analysis/testDocs';
import { Analytics } from './Analytics';

// The page reads its data and analyses the prose in slices before it shows
// its figures: on a machine busy with other suites that takes a while.
configure({ asyncUtilTimeout: 15000 });
vi.setConfig({ testTimeout: 30000 });

let engine: PersistenceEngine;
const store = () => useAppStore.getState();

const project = (id: string, title: string, emoji = ''): LocalProject => ({ id, title, genre: '', emoji, cover: '', words: 0, chapters: 0, progress: 0, updatedAt: '' });

async function openProject(...extra: LocalProject[]) {
  const list = [await db.dbCreateProject(project('p1', 'Harbour Book', '⚓')), ...(await Promise.all(extra.map((p) => db.dbCreateProject(p))))];
  act(() => {
    store().projects.setProjects(list);
    store().projects.setActiveProject('p1');
    store().ui.setPage('analytics');
  });
}

async function scene(chapterId: string, title: string, text: string, fields: { wordCount: number; status?: string; tension?: number }) {
  const created = await db.dbCreateScene(chapterId, title, { status: fields.status ?? 'draft' });
  await db.dbUpdateScene(created.id, { tension: fields.tension ?? 20 });
  await db.dbSaveScene({ id: created.id, title, wordCount: fields.wordCount, updatedAt: '', content: sceneJson(text) });
  return created.id;
}

/** Two chapters, one scene each, two sessions: the fixture whose figures are worked out by hand below. */
async function harbourBook(...extra: LocalProject[]) {
  await openProject(...extra);
  const arrival = await db.dbCreateChapter('p1', 'Arrival');
  const storm = await db.dbCreateChapter('p1', 'Storm');
  const mist = await scene(arrival.id, 'Mist', 'Mist rolled over the quiet harbour town. The lamplighter walked the harbour wall.', { wordCount: 600 });
  await scene(storm.id, 'Storm', 'Who is there? she asked the harbour wall. Nobody answered her at all?', { wordCount: 400, status: 'final' });
  await db.dbSaveWritingSession({ id: 's1', projectId: 'p1', date: '2026-04-12', words: 300, duration: 30 });
  await db.dbSaveWritingSession({ id: 's2', projectId: 'p1', date: '2026-04-13', words: 500, duration: 60 });
  return { mist };
}

function renderPage(locale = 'en') {
  return render(
    <I18nProvider initialLocale={locale}>
      <Analytics />
    </I18nProvider>,
  );
}

/** The page has loaded and analysed the project, and put its last section on screen. */
async function analysed(view: ReturnType<typeof renderPage>) {
  await waitFor(() => expect(view.container.querySelector('.analytics-head')).not.toBeNull());
  await waitFor(() => expect(view.container.querySelector('.analytics[data-analysing]')).toBeNull());
  await waitFor(() => expect(view.container.querySelector('.analytics-readability-section')).not.toBeNull());
}

const section = (view: ReturnType<typeof renderPage>, name: string) => view.container.querySelector(`.analytics-${name}`) as HTMLElement;

beforeEach(() => {
  vi.spyOn(console, 'info').mockImplementation(() => {});
  vi.spyOn(console, 'debug').mockImplementation(() => {});
  localStorage.clear();
  localStorage.setItem('qs_crdt_sync', '0');
  engine = startFreshWindow();
  act(() => {
    for (const toast of store().ui.toasts) store().ui.removeToast(toast.id);
    store().projects.setProjects([]);
    store().projects.setActiveProject(null);
  });
});
afterEach(() => {
  cleanup();
  engine.dispose();
  vi.restoreAllMocks();
});

describe('what the page shows first', () => {
  it('asks for a project when none is open, and leads to the dashboard', () => {
    renderPage();
    expect(screen.getByText('Open a project to see analytics.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Go to Dashboard' }));
    expect(store().ui.currentPage).toBe('dashboard');
  });

  it.each([
    ['60 scene words and 50 words of notes show the figures', 60, null],
    ['40 scene words and 50 words of notes show the gate', 40, 'Analytics unlock after your first 100 words. You have 90 so far — keep writing!'],
  ])('%s', async (_name, sceneWords, gate) => {
    await openProject();
    const chapter = await db.dbCreateChapter('p1', 'One');
    await scene(chapter.id, 'Opening', 'A few words.', { wordCount: sceneWords });
    const words = (n: number) => Array.from({ length: n }, (_, i) => `note${i}`).join(' ');
    await db.dbUpsertCanvasNode('p1', { id: 'n1', projectId: 'p1', type: 'idea', position: { x: 0, y: 0 }, data: { label: words(5), description: words(20) } });
    await db.dbCreateCodexEntry('p1', { name: 'Mira', description: words(24), type: 'character' });
    const view = renderPage();
    if (gate) {
      expect(await screen.findByText(gate)).toBeTruthy();
      expect(screen.getByText('Write more to unlock insights')).toBeTruthy();
    } else {
      await analysed(view);
      expect(within(view.container.querySelector('.stats-grid.six') as HTMLElement).getByText('TOTAL WORDS').nextElementSibling?.textContent).toBe('60');
    }
  });
});

describe('the figures of a project', () => {
  it('totals the project and reports its readability', async () => {
    await harbourBook();
    const view = renderPage();
    await analysed(view);
    const cards = [...view.container.querySelectorAll('.stat-card')].map((card) => card.textContent);
    expect(cards).toEqual(['TOTAL WORDS1,000', 'SCENES2', 'CHAPTERS2', 'COMPLETION50%', 'AVG WORDS/SCENE500', 'WRITING TIME90 min']);
    // Reading ease: 70 and 79 for the two scenes; their mean 74.5 rounds to 75.
    const readability = section(view, 'readability-section');
    expect(readability.querySelector('.analytics-readability__score')?.textContent).toBe('75');
    expect(within(readability).getByText('Reading Ease · Fairly Easy')).toBeTruthy();
    expect(within(readability).getByText('5 min')).toBeTruthy();
  });

  it('exports the report as a Markdown file', async () => {
    await harbourBook();
    const files: Blob[] = [];
    vi.spyOn(URL, 'createObjectURL').mockImplementation((blob) => {
      files.push(blob as Blob);
      return 'blob:report';
    });
    vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => {});
    const clicks: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicks.push(this.download);
    });
    const view = renderPage();
    await analysed(view);
    fireEvent.click(screen.getByRole('button', { name: 'Export report' }));
    await waitFor(() => expect(clicks).toEqual(['analytics-report.md']));
    expect(files[0].type).toBe('text/markdown;charset=utf-8');
    expect(await files[0].text()).toBe(
      [
        '# Writing analytics',
        '',
        '- Total words: 1,000',
        '- Scenes: 2 (1 final)',
        '- Sessions: 2',
        '- Time: 1.5h',
        '',
        '## Style',
        '- Readability (Flesch): 75',
        '- Avg sentence length: 6 words',
        '- Passive voice: 0%',
        '- Dialogue: 0%',
        '- Unique words: 89%',
        '- Complex words: 12%',
        '',
      ].join('\n'),
    );
    await waitFor(() => expect(store().ui.toasts).toContainEqual(expect.objectContaining({ title: 'Report exported', description: 'Downloaded as analytics-report.md' })));
  });

  it('keeps the chosen chapter view and sorts the table by words', async () => {
    await harbourBook();
    const view = renderPage();
    await analysed(view);
    const structure = section(view, 'structure');
    expect(structure.querySelector('[data-chart="chapters"] svg')).not.toBeNull();
    fireEvent.click(within(structure).getByRole('button', { name: 'Table' }));
    expect(localStorage.getItem('qs_chapter_chart_view')).toBe('table');
    const titles = () => [...structure.querySelectorAll('.analytics-table tbody tr td:first-child')].map((cell) => cell.textContent);
    expect(titles()).toEqual(['Arrival', 'Storm']);
    fireEvent.click(within(structure).getByRole('button', { name: 'Words ↓' }));
    expect(titles()).toEqual(['Storm', 'Arrival']);
  });

  it('notes one vocabulary score a day however often the page is visited', async () => {
    await harbourBook();
    const view = renderPage();
    await analysed(view);
    act(() => store().ui.setPage('editor'));
    act(() => store().ui.setPage('analytics'));
    await waitFor(() => expect(view.container.querySelector('.analytics[data-analysing]')).toBeNull());
    const log = JSON.parse(localStorage.getItem('quillstead:lexical-quality-log:p1') ?? '[]');
    expect(log).toHaveLength(1);
    expect(log[0].date).toBe(new Date().toISOString().slice(0, 10));
  });

  it('gives the advice that ten scenes of tension 20 call for', async () => {
    await openProject();
    const chapter = await db.dbCreateChapter('p1', 'All of it');
    for (let i = 0; i < 10; i += 1) await scene(chapter.id, `Scene ${i + 1}`, 'The day went on much as the day before it had gone.', { wordCount: 300 });
    const view = renderPage();
    await analysed(view);
    const advice = [...section(view, 'engagement').querySelectorAll('.analytics-recommendations li')].map((li) => li.textContent);
    expect(advice).toEqual([
      'Low tension in middle act (avg 20/100). Consider adding conflict or raises the stakes.',
      'No cliffhanger endings detected. End chapters or acts on tension to keep readers engaged.',
      'Peak tension is only 20/100. Try building more high-stakes moments to drive the story forward.',
    ]);
  });
});

describe('the member panel', () => {
  const grant = (managesAccess: boolean) => ({ role: 'editor', scopeSections: [], caps: { canEditText: true, canComment: true, seesAllComments: true, managesAccess } });
  it.each([
    ['a project with no cloud copy has none', null, null, null],
    // Signed out there is nobody to ask the server for the shares: the panel says it could not load them.
    ['a cloud project with no grant known shows it', 'cloud-1', null, 'Could not load member stats.'],
    ['a grant that may manage access shows it', 'cloud-1', grant(true), 'Could not load member stats.'],
    ['a grant that may not manage access hides it', 'cloud-1', grant(false), null],
  ])('%s', async (_name, cloudId, access, text) => {
    if (cloudId) localStorage.setItem('qs_sync_v2_p1', JSON.stringify({ cloudProjectId: cloudId }));
    act(() => store().collab.setMyAccess(access));
    await harbourBook();
    const view = renderPage();
    await analysed(view);
    const panel = () => view.container.querySelector('.analytics-collab');
    if (text) await waitFor(() => expect(panel()?.textContent).toContain(text));
    else expect(panel()).toBeNull();
    act(() => store().collab.setMyAccess(null));
  });
});

describe('a later visit', () => {
  it('shows the cards at once and puts back the sections it kept, one at a time', async () => {
    await harbourBook();
    const view = renderPage();
    await analysed(view);
    const readability = section(view, 'readability-section');
    act(() => store().ui.setPage('editor'));
    act(() => store().ui.setPage('analytics'));
    // In the commit that shows the page, the cards are there and no kept section is shown yet.
    expect(view.container.querySelectorAll('.stat-card')).toHaveLength(6);
    const stages = () => [...view.container.querySelectorAll('.analytics-stage')];
    expect(stages().length).toBeGreaterThan(1);
    expect(stages().every((stage) => stage.hasAttribute('hidden'))).toBe(true);
    await waitFor(() => expect(stages().every((stage) => !stage.hasAttribute('hidden'))).toBe(true));
    // Put back, not built again.
    expect(section(view, 'readability-section')).toBe(readability);
  });

  it('reads the project again only once the switch to the page is painted', async () => {
    await harbourBook();
    const view = renderPage();
    await analysed(view);
    act(() => store().ui.setPage('editor'));
    const reads = vi.spyOn(db, 'dbGetScenesByProject');
    const frames: FrameRequestCallback[] = [];
    const held = vi.spyOn(window, 'requestAnimationFrame').mockImplementation((frame) => frames.push(frame));
    act(() => store().ui.setPage('analytics'));
    await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(reads).not.toHaveBeenCalled();
    held.mockRestore();
    act(() => frames.splice(0).forEach((frame) => frame(performance.now())));
    await waitFor(() => expect(reads).toHaveBeenCalled());
    await analysed(view);
  });
});

describe('repetition', () => {
  it('jumps to the first occurrence of a word in the editor', async () => {
    const { mist } = await harbourBook();
    const jumps: unknown[] = [];
    const onJump = (request: unknown) => jumps.push(request);
    appEvents.on('editor:jumpTo', onJump);
    try {
      const view = renderPage();
      await analysed(view);
      const row = within(section(view, 'repetition')).getAllByText('harbour')[0].closest('li') as HTMLElement;
      expect(within(row).getByText('3x')).toBeTruthy();
      fireEvent.click(within(row).getByRole('button', { name: 'Jump to →' }));
      // "harbour" is the sixth filtered word of the first scene: "Mist rolled over the quiet " is 27 characters.
      await waitFor(() => expect(jumps).toEqual([{ sceneId: mist, charOffset: 27 }]));
      expect(store().ui.currentPage).toBe('editor');
    } finally {
      appEvents.off('editor:jumpTo', onJump);
    }
  });
});

describe('style snapshots', () => {
  it('captures, lists and deletes a snapshot', async () => {
    await harbourBook();
    const view = renderPage();
    await analysed(view);
    const fingerprint = section(view, 'fingerprint');
    fireEvent.click(within(fingerprint).getByRole('button', { name: 'Capture snapshot' }));
    await within(fingerprint).findByRole('button', { name: 'Saved ✓' });
    const stored = await db.dbGetFingerprintSnapshots('p1');
    expect(stored).toHaveLength(1);
    expect(JSON.parse(stored[0].ngramsJson)).toEqual([
      { phrase: 'the harbour', count: 2 },
      { phrase: 'harbour wall', count: 2 },
    ]);
    expect(stored[0].sourceHash).toBe('4');
    const history = section(view, 'history');
    expect(within(history).getByText('1 / 20 max')).toBeTruthy();
    await within(fingerprint).findByRole('button', { name: 'Capture snapshot' }, { timeout: 5000 });

    fireEvent.click(within(history).getByRole('button', { name: 'Delete this snapshot' }));
    fireEvent.click(within(history).getByRole('button', { name: 'Cancel' }));
    fireEvent.click(within(history).getByRole('button', { name: 'Delete this snapshot' }));
    fireEvent.click(within(history).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(section(view, 'history')).toBeNull());
    expect(await db.dbGetFingerprintSnapshots('p1')).toEqual([]);
  });

  it('compares the newest snapshot of each project, titles and emoji as plain text, and leaves out unreadable ones', async () => {
    const metrics = (ttr: number) => JSON.stringify({ avgSentenceLen: 12, sentenceLenCV: 40, ttr, exclamations: 1, questions: 2, ellipses: 0, emDashes: 3 });
    const snapshot = (projectId: string, capturedAt: string, metricsJson: string) =>
      db.dbSaveFingerprintSnapshot({ projectId, capturedAt, metricsJson, ngramsJson: '[]', sourceHash: '0' });
    await harbourBook(project('p2', '<img src=x onerror="alert(1)">Second', '<b>🦊</b>'), project('p3', 'Broken'));
    await snapshot('p1', '2026-04-01T10:00:00.000Z', metrics(50));
    await snapshot('p1', '2026-04-10T10:00:00.000Z', metrics(55));
    await snapshot('p1', '2026-04-05T10:00:00.000Z', '{not json');
    await snapshot('p2', '2026-04-02T10:00:00.000Z', metrics(61));
    await snapshot('p3', '2026-04-03T10:00:00.000Z', '{"ttr":"high"}');
    const view = renderPage();
    await analysed(view);

    const cross = section(view, 'cross');
    const rows = [...cross.querySelectorAll('tbody tr')];
    expect(rows.map((row) => row.querySelector('td')?.textContent)).toEqual(['⚓Harbour Book', '<b>🦊</b><img src=x onerror="alert(1)">Second']);
    expect(cross.querySelector('tbody img, tbody b')).toBeNull();
    expect(rows[0].getAttribute('aria-current')).toBe('true');

    // The unreadable snapshot is in neither the history nor the comparison.
    expect(within(section(view, 'history')).getByText('2 / 20 max')).toBeTruthy();
    const ttr = section(view, 'evolution').querySelector('[data-metric="ttr"]') as HTMLElement;
    expect(ttr.querySelector('.analytics-comparison__value')?.textContent).toBe('55');
    expect(ttr.querySelector('.analytics-comparison__change')?.textContent).toBe('+5');
    expect(section(view, 'evolution').querySelector('[data-metric="questions"] .analytics-comparison__change')?.textContent).toBe('—');
  });
});

describe('in another language', () => {
  it('shows the page in Russian', async () => {
    await harbourBook();
    const view = renderPage('ru');
    await analysed(view);
    expect(await screen.findByText('Структура проекта')).toBeTruthy();
    expect(screen.getByText('Отчёт об удобочитаемости')).toBeTruthy();
    expect(screen.getByText('ВСЕГО СЛОВ').nextElementSibling?.textContent).toBe('1\u00a0000');
  });
});
