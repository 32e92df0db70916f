import { beforeEach, describe, expect, it } from 'vitest';
import { docPlainText } from '../editor/core/docPlainText';
import { contentTemplates, findContentTemplate } from './contentTemplates';
import { builtInSceneTemplates, moodKey } from './sceneTemplates';
import {
  allSceneTemplates,
  CUSTOM_TEMPLATES_KEY,
  filterSceneTemplates,
  loadCustomTemplates,
  removeCustomTemplate,
  saveCustomTemplate,
  templateFromScene,
  type TemplateFilter,
} from './templateLibrary';

beforeEach(() => localStorage.clear());

const titles = (filter: TemplateFilter) => filterSceneTemplates(builtInSceneTemplates, filter).map((t) => t.title);

describe('template search and filters', () => {
  it.each<[string, TemplateFilter, string[]]>([
    ['genre sci-fi', { genre: 'sci-fi' }, ['World Reveal', 'World Through Conversation']],
    ['act 3 and romance', { genre: 'romance', act: '3' }, ['The Confession', 'Quiet Scene']],
    ['reveal in a title, summary, beat or tag', { query: 'reveal' }, ['The Revelation', 'World Reveal', 'Flashback', 'World Through Conversation']],
    ['case is ignored in the title', { query: 'MEET' }, ['Meeting the Mentor', 'Meet-Cute']],
    ['a tag alone finds its templates', { query: 'in medias res' }, ['Opening Hook']],
    ['horror, act 1, searching "dread"', { genre: 'horror', act: '1', query: 'dread' }, ['First Dread']],
    ['nothing matches', { query: 'submarine' }, []],
  ])('%s', (_, filter, expected) => {
    expect(titles(filter)).toEqual(expected);
  });

  it('act 2 keeps the nine act-2 templates and the four for any act; the act "any" keeps all', () => {
    const act2 = filterSceneTemplates(builtInSceneTemplates, { act: '2' });
    expect(act2.filter((t) => t.act === '2')).toHaveLength(9);
    expect(act2.filter((t) => t.act === 'any')).toHaveLength(4);
    expect(act2).toHaveLength(13);
    expect(filterSceneTemplates(builtInSceneTemplates, { act: 'any' })).toHaveLength(28);
  });

  it('searches the writer\'s templates after the built-in ones, by upper-case title too', () => {
    saveCustomTemplate({ ...templateFromScene({ title: 'Harbour Storm', text: 'Waves.', act: 1, words: 1 })! });
    const found = filterSceneTemplates(allSceneTemplates(), { query: 'harbour' });
    expect(found.map((t) => [t.title, t.isCustom])).toEqual([['Harbour Storm', true]]);
    expect(allSceneTemplates().at(-1)?.title).toBe('Harbour Storm');
  });
});

describe('a scene saved as a template', () => {
  it.each([
    ['1500 words in act 2', 1500, 2, [1300, 1700], '2'],
    ['150 words', 150, 1, [100, 350], '1'],
    ['act 5 counts as act 3', 800, 5, [600, 1000], '3'],
    ['no act counts as act 3', 800, undefined, [600, 1000], '3'],
  ])('%s', (_, words, act, range, storedAct) => {
    const fields = templateFromScene({ title: 'Night Market', text: 'x', act, words, projectId: 'p1', sceneId: 's1' });
    expect(fields).toMatchObject({ wordRange: range, act: storedAct, mood: 'neutral', summary: 'Custom template saved from scene "Night Market".', projectId: 'p1', sourceSceneId: 's1' });
  });

  it('keeps the opening with its white space folded, and the scene in its guidance', () => {
    const fields = templateFromScene({ title: 'Dock', text: `  The\n\n rain   fell.\t${'a'.repeat(200)}`, act: 1, words: 3 })!;
    expect(fields.sampleOpener).toBe(` The rain fell. ${'a'.repeat(104)}`);
    expect(fields.promptFragments).toEqual(['Write a scene similar to "Dock".']);
  });

  it.each([
    ['a blank title', '  ', 'Some text.'],
    ['blank text', 'Dock', ' \n '],
  ])('is refused with %s', (_, title, text) => {
    expect(templateFromScene({ title, text, act: 1, words: 2 })).toBeNull();
  });

  it('saving twice makes two templates, even within one millisecond; saving with an id replaces', () => {
    const now = new Date(2026, 0, 1);
    const fields = templateFromScene({ title: 'Dock', text: 'Rain.', act: 1, words: 1 })!;
    const first = saveCustomTemplate(fields, now);
    const second = saveCustomTemplate(fields, now);
    expect(first.id).toBe(`tpl-custom-${now.getTime().toString(36)}`);
    expect(second.id).not.toBe(first.id);
    saveCustomTemplate({ ...fields, id: first.id, title: 'Dock again' }, now);
    expect(loadCustomTemplates().map((t) => [t.id, t.title])).toEqual([[first.id, 'Dock again'], [second.id, 'Dock']]);
  });

  it('can be removed; the others and the built-in ones stay', () => {
    const fields = templateFromScene({ title: 'Dock', text: 'Rain.', act: 1, words: 1 })!;
    const kept = saveCustomTemplate(fields, new Date(1));
    const gone = saveCustomTemplate(fields, new Date(2));
    expect(removeCustomTemplate(gone.id)).toBe(true);
    expect(removeCustomTemplate('tpl-opening-hook')).toBe(false);
    expect(loadCustomTemplates().map((t) => t.id)).toEqual([kept.id]);
    expect(allSceneTemplates()).toHaveLength(29);
  });
});

describe('stored templates', () => {
  it('an unreadable store counts as empty; records that are not templates are left out and the rest made safe', () => {
    localStorage.setItem(CUSTOM_TEMPLATES_KEY, '{oops');
    expect(loadCustomTemplates()).toEqual([]);
    localStorage.setItem(CUSTOM_TEMPLATES_KEY, JSON.stringify([null, 7, { id: 'tpl-custom-x', title: 'Odd', tags: 'not a list', act: 9, wordRange: ['a'] }]));
    expect(loadCustomTemplates()).toEqual([
      expect.objectContaining({ id: 'tpl-custom-x', title: 'Odd', tags: [], act: 'any', wordRange: [0, 0], promptFragments: [], isCustom: true }),
    ]);
  });

  it('a mood of its own gets its colour key, "neutral" the default', () => {
    expect([moodKey('Tense'), moodKey('action-packed'), moodKey('neutral'), moodKey('constructor')]).toEqual(['tense', 'action-packed', undefined, undefined]);
  });
});

describe('content templates', () => {
  it('the dialogue template has its two quoted lines, each followed by an empty paragraph', () => {
    const blocks = findContentTemplate('dialogue')!.content.content!;
    const quoted = blocks.flatMap((block, index) => (docPlainText(block).startsWith('"') ? [index] : []));
    expect(quoted.map((index) => docPlainText(blocks[index]))).toEqual(['"What do you want?" one character said.', '"You already know."']);
    expect(quoted.map((index) => blocks[index + 1])).toEqual([{ type: 'paragraph' }, { type: 'paragraph' }]);
  });

  it('are the five, and only they are found', () => {
    expect(contentTemplates.map((t) => t.id)).toEqual(['blank', 'opening', 'action', 'dialogue', 'introspection']);
    expect(findContentTemplate('missing')).toBeUndefined();
  });
});
