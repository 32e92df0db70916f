import { deepMerge, type Dictionary } from './deepMerge';
import { fillPlaceholders, translate } from './translate';

const english: Dictionary = {
  common: { save: 'Save', greeting: 'Hello, {name}!' },
  analytics: { gateBody: 'Write {n} more words to unlock this view.' },
  editor: { aiReviewFocus: { plot: 'Plot' } },
  notText: { nested: { deeper: 'Deep' } },
};
const chinese: Dictionary = deepMerge(english, { common: { save: '保存' } });

describe('translate', () => {
  it.each([
    ['a key the locale translates', chinese, 'common.save', undefined, '保存'],
    ['a key only English has falls back to English', chinese, 'common.greeting', undefined, 'Hello, {name}!'],
    ['a key no dictionary has shows its last segment', chinese, 'analytics.missingKey', undefined, 'missingKey'],
    ['an undotted unknown key shows itself', chinese, 'orphan', undefined, 'orphan'],
    ['an unknown namespace shows the last segment', chinese, 'nowhere.deep.label', undefined, 'label'],
    ['a branch is not a text, so its last segment shows', chinese, 'notText.nested', undefined, 'nested'],
    ['a path through a text is not found', chinese, 'common.save.extra', undefined, 'extra'],
    ['a three-level key', english, 'editor.aiReviewFocus.plot', undefined, 'Plot'],
    ['no values keep the placeholder', english, 'analytics.gateBody', undefined, 'Write {n} more words to unlock this view.'],
    ['values fill the placeholder', english, 'analytics.gateBody', { n: '42' }, 'Write 42 more words to unlock this view.'],
    ['numbers are shown as text', english, 'analytics.gateBody', { n: 0 }, 'Write 0 more words to unlock this view.'],
    ['a missing value leaves the placeholder', english, 'common.greeting', { other: 'x' }, 'Hello, {name}!'],
    ['a null value leaves the placeholder', english, 'common.greeting', { name: null }, 'Hello, {name}!'],
    ['an unknown key fills nothing', english, 'common.{name}', { name: 'x' }, '{name}'],
    ['inherited object properties are not keys', english, 'common.constructor', undefined, 'constructor'],
  ])('%s', (_label, dictionary, key, values, expected) => {
    expect(translate(dictionary, english, key, values as Record<string, unknown> | undefined)).toBe(expected);
  });
});

describe('fillPlaceholders', () => {
  it.each([
    ['every occurrence of a name', '{n} of {n}', { n: 3 }, '3 of 3'],
    ['names with digits and underscores', '{a_1}/{B2}', { a_1: 'x', B2: 'y' }, 'x/y'],
    ['braces around other characters stay', '{not a name} {n-1}', { n: 1 }, '{not a name} {n-1}'],
    ['a value is inserted literally, not reinterpreted', '{a} {b}', { a: '{b}', b: '$&' }, '{b} $&'],
    ['inherited names are not values', '{toString}', {}, '{toString}'],
  ])('%s', (_label, text, values, expected) => {
    expect(fillPlaceholders(text, values)).toBe(expected);
  });
});

describe('deepMerge', () => {
  it('overlays nested texts and keeps the base texts the overlay lacks', () => {
    const base = { a: { x: 'X', y: 'Y', inner: { p: 'P', q: 'Q' } }, b: 'B' };
    const merged = deepMerge(base, { a: { y: 'y2', inner: { q: 'q2' } } });
    expect(merged).toEqual({ a: { x: 'X', y: 'y2', inner: { p: 'P', q: 'q2' } }, b: 'B' });
  });

  it('does not change either input', () => {
    const base = { a: { x: 'X' } };
    const overlay = { a: { x: 'x2' } };
    deepMerge(base, overlay);
    expect(base).toEqual({ a: { x: 'X' } });
    expect(overlay).toEqual({ a: { x: 'x2' } });
  });

  it.each([
    ['an undefined value keeps the base', { b: undefined }, 'B'],
    ['a list replaces rather than merges', { b: ['one'] }, ['one']],
    ['a text replaces a branch', { a: 'flat' }, 'flat'],
  ])('%s', (_label, overlay, expectedAtKey) => {
    const merged = deepMerge({ a: { x: 'X' }, b: 'B' } as Record<string, unknown>, overlay);
    const key = Object.keys(overlay)[0];
    expect(merged[key]).toEqual(expectedAtKey);
  });
});
