import { coverKind, coverStyle, sanitizeCover, presetCover, COVER_PRESET_IDS, MAX_COVER_DATA_URL_LENGTH } from './covers';
import { encodeWithinBudget, fitWithin, CoverImageError } from './coverUpload';
import { genreChoiceFor, storedGenre } from './genres';
import { initialNovelForm, toggleEmoji, NOVEL_EMOJIS } from './novelForm';
import { PROJECT_TEMPLATES, findProjectTemplate, plannedStructure } from './templates';
import { pullDistance, isArmed } from './pullToRefresh';

const PNG = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==';

describe('sanitizeCover', () => {
  it.each([
    ['every preset', COVER_PRESET_IDS.map(presetCover), (v: string) => v],
  ])('keeps %s', (_name, values, expected) => {
    for (const value of values) expect(sanitizeCover(value)).toBe(expected(value));
  });

  it.each([
    ['an uploaded image', PNG, PNG],
    ['a JPEG with padding', 'data:image/jpeg;base64,/9j/4AAQ==', 'data:image/jpeg;base64,/9j/4AAQ=='],
    ['an image wrapped in url() by an older export', `url("${PNG}")`, PNG],
    ['a wrapped image without quotes', `url(${PNG})`, PNG],
    ['our own gradient', 'linear-gradient(135deg, #27304ce6, #7d5485ad, #d4a8474d)', 'linear-gradient(135deg, #27304ce6, #7d5485ad, #d4a8474d)'],
    ['a gradient with stops', 'linear-gradient(90deg, #000 0%, #fff 100%)', 'linear-gradient(90deg, #000 0%, #fff 100%)'],
    ["the seed's rgba gradient", 'linear-gradient(135deg, rgba(52, 73, 94, 0.88), rgba(99, 120, 168, 0.64), rgba(212, 198, 158, 0.3))', 'linear-gradient(135deg, rgba(52, 73, 94, 0.88), rgba(99, 120, 168, 0.64), rgba(212, 198, 158, 0.3))'],
    ['rgba with a nested call', 'linear-gradient(135deg, rgba(1, 2, 3, 0.5), rgba(1, 2, var(--x)))', ''],
    ['blank', '   ', ''],
    ['not text', 42, ''],
    ['a remote image', 'url(https://tracker.example/pixel.png)', ''],
    ['a remote image in quotes', 'url("http://127.0.0.1:9/probe")', ''],
    ['a gradient smuggling a url', 'linear-gradient(135deg, #000, #fff), url(https://x.example/a)', ''],
    ['a colour keyword', 'red', ''],
    ['an unknown preset', 'var(--qs-cover-neon)', ''],
    ['a preset with extra CSS', 'var(--qs-cover-sage); position: fixed', ''],
    ['an SVG data URL (may carry script)', 'data:image/svg+xml;base64,PHN2Zz48L3N2Zz4=', ''],
    ['a data URL that is not an image', 'data:text/html;base64,PGI+eDwvYj4=', ''],
    ['a data URL with a breakout', `${PNG}") , url(https://x.example/a`, ''],
    ['an oversized image', `data:image/png;base64,${'A'.repeat(MAX_COVER_DATA_URL_LENGTH)}`, ''],
  ])('%s', (_name, value, expected) => {
    expect(sanitizeCover(value)).toBe(expected);
  });
});

describe('coverStyle', () => {
  it('draws anything unknown as the default cover', () => {
    expect(coverStyle('url(https://tracker.example/p.png)')).toEqual({ background: 'var(--qs-cover-midnight)' });
    expect(coverStyle('')).toEqual({ background: 'var(--qs-cover-midnight)' });
  });

  it('draws an image sized to cover at the given height', () => {
    expect(coverStyle(PNG, 20)).toMatchObject({ backgroundImage: `url("${PNG}")`, backgroundSize: 'cover', backgroundPosition: 'center 20%' });
    expect(coverStyle(PNG).backgroundPosition).toBe('center 50%');
  });

  it('tells the kinds apart', () => {
    expect([presetCover('sage'), PNG, 'linear-gradient(10deg, #111, #222)', 'url(x)'].map(coverKind))
      .toEqual(['preset', 'image', 'gradient', 'none']);
  });
});

describe('cover downscaling', () => {
  it.each([
    ['a tall phone photo', 3000, 4000, { width: 300, height: 400 }],
    ['a wide banner', 4000, 1000, { width: 300, height: 75 }],
    ['a small image is never enlarged', 120, 80, { width: 120, height: 80 }],
    ['an image without size', 0, 10, { width: 0, height: 0 }],
  ])('%s', (_name, width, height, expected) => {
    expect(fitWithin(width, height)).toEqual(expected);
  });

  it('lowers the quality until the image fits, and refuses one that never does', () => {
    const tried: number[] = [];
    const fits = encodeWithinBudget((q) => { tried.push(q); return `data:image/jpeg;base64,${'A'.repeat(q > 0.6 ? 500 : 50)}`; }, 200);
    expect(fits.length).toBeLessThanOrEqual(200);
    expect(tried).toEqual([0.85, 0.7, 0.55]);
    expect(() => encodeWithinBudget(() => `data:image/jpeg;base64,${'A'.repeat(500)}`, 200)).toThrow(CoverImageError);
    // A canvas that cannot encode gives "data:," — not an image.
    expect(() => encodeWithinBudget(() => 'data:,', 200)).toThrow(CoverImageError);
  });
});

describe('genres', () => {
  const labels: Record<string, string> = { 'genres.fantasy': 'Фэнтези', 'genres.other': 'Другое', 'genres.romance': 'Роман' };
  const t = (key: string) => labels[key] ?? key;

  it.each([
    ['a label is stored as spelled', 'Фэнтези', 'ignored', 'Фэнтези'],
    ['"Other" with a custom text', 'Другое', '  Solarpunk ', 'Solarpunk'],
    ['"Other" left blank', 'Другое', '   ', 'Другое'],
  ])('storedGenre: %s', (_name, chosen, custom, expected) => {
    expect(storedGenre(chosen, custom, t)).toBe(expected);
  });

  it.each([
    ['a current label', 'Роман', { genre: 'Роман', customGenre: '' }],
    ['a label of another locale', 'Fantasy', { genre: 'Другое', customGenre: 'Fantasy' }],
    ['the "Other" label itself', 'Другое', { genre: 'Другое', customGenre: '' }],
  ])('genreChoiceFor: %s', (_name, stored, expected) => {
    expect(genreChoiceFor(stored, t)).toEqual(expected);
  });
});

describe('novel form', () => {
  it('opens a new form with the defaults', () => {
    expect(initialNovelForm(undefined, 'Fantasy')).toEqual({
      title: '', genre: 'Fantasy', customGenre: '', emoji: '🌙', cover: 'var(--qs-cover-orchard)',
      coverPosition: 50, targetWords: 90000, template: null,
    });
  });

  it('keeps what an edited project has, and drops a foreign cover', () => {
    const form = initialNovelForm({ title: 'T', emoji: '', cover: 'url(https://x.example/a.png)', coverPosition: 10, targetWords: 50000 }, 'Fantasy');
    expect(form).toMatchObject({ emoji: '', cover: 'var(--qs-cover-orchard)', coverPosition: 10, targetWords: 50000 });
  });

  it('clears the emoji when the chosen one is chosen again', () => {
    expect(toggleEmoji('🌙', '🌙')).toBe('');
    expect(toggleEmoji('🌙', '🦉')).toBe('🦉');
    expect(NOVEL_EMOJIS).toHaveLength(12);
  });
});

describe('structure templates', () => {
  it.each([
    ['three-act', 9, 15, 'Hook'],
    ['heros-journey', 8, 13, 'The ordinary world'],
  ])('%s lays out %i chapters and %i scenes, first "%s"', (id, chapterCount, sceneCount, firstScene) => {
    const plan = plannedStructure(findProjectTemplate(id), { chapterTitle: 'Chapter 1', sceneTitle: 'Scene 1' });
    expect(plan).toHaveLength(chapterCount);
    expect(plan.flatMap((c) => c.scenes)).toHaveLength(sceneCount);
    expect(plan[0].scenes[0].title).toBe(firstScene);
    for (const chapter of plan) expect(chapter.scenes.map((s) => s.order)).toEqual(chapter.scenes.map((_, i) => i));
  });

  it('lays a blank project out as one chapter with one scene', () => {
    expect(plannedStructure(null, { chapterTitle: 'Глава 1', sceneTitle: 'Сцена 1' }))
      .toEqual([{ title: 'Глава 1', scenes: [{ title: 'Сцена 1', act: 1, order: 0 }] }]);
  });

  it('offers the two templates in order', () => {
    expect(PROJECT_TEMPLATES.map((t) => t.name)).toEqual(['3-Act Structure', "Hero's Journey"]);
  });
});

describe('pull to refresh', () => {
  it.each([
    [100, 50, false],
    [150, 75, true],
    [1000, 112, true],
    [-40, 0, false],
  ])('a pull of %i px moves the page %i px', (travel, distance, armed) => {
    expect(pullDistance(travel)).toBeCloseTo(distance);
    expect(isArmed(pullDistance(travel))).toBe(armed);
  });
});
