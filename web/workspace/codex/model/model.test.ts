import type { LocalCodexCustomType, LocalCodexEntry } from '../../../data/functions';
import { checkCustomTypeLabel, typeLook, typeOptions } from './codexTypes';
import { applyOrder, moveEntry } from './entryOrder';
import { nextFieldKey, renameFieldKey } from './fieldKeys';
import { filterCounts, filterEntries } from './filtering';
import { withLinkedScenes } from './linkedScenes';
import { joinList, parseList } from './list';
import { closePanel, closeTab, keepShown, selectEntry, NO_TABS } from './tabs';

const entry = (id: string, fields: Partial<LocalCodexEntry> = {}): LocalCodexEntry => ({
  id,
  projectId: 'p1',
  type: 'character',
  name: id,
  emoji: '✨',
  description: '',
  tags: [],
  aliases: [],
  fields: {},
  linkedScenes: [],
  ...fields,
});
const customType = (label: string): LocalCodexCustomType => ({ id: `cct-${label}`, projectId: 'p1', label, createdAt: '2026-01-01T00:00:00Z' });
const t = (key: string) => `<${key}>`;

describe('comma-separated lists', () => {
  it.each([
    ['a, b ,c', ['a', 'b', 'c']],
    [' , ,', []],
    ['John,  Johnny , Mr. Smith,', ['John', 'Johnny', 'Mr. Smith']],
  ])('parses %j', (text, expected) => expect(parseList(text)).toEqual(expected));

  it('joins with a comma and a blank', () => expect(joinList(['a', 'b'])).toBe('a, b'));
});

describe('linked scenes: scenes tagged with the name or an alias, ignoring case', () => {
  const scenes = [
    { id: 's1', tags: ['johnny', 'night'] },
    { id: 's2', tags: ['Jo'] },
    { id: 's3', tags: ['JOHN'] },
    { id: 's4', tags: [' the harbour '] },
    { id: 's5', tags: null },
  ];
  it.each([
    ['an alias tag links (johnny → John)', entry('John', { aliases: ['Johnny'] }), ['s1', 's3']],
    ['a shorter tag does not (Jo)', entry('John'), ['s3']],
    ['the name itself, any case, trimmed', entry('The Harbour'), ['s4']],
    ['no tag, no alias', entry('Mara', { aliases: ['  '] }), []],
    ['a scene tagged by name and alias counts once, in scene order', entry('Night', { aliases: ['johnny', 'night'] }), ['s1']],
  ])('%s', (_name, codexEntry, expected) => {
    expect(withLinkedScenes([codexEntry], scenes)[0].linkedScenes).toEqual(expected);
  });
});

describe('custom types', () => {
  const existing = [customType('Faction')];
  it.each([
    ['faction', { ok: false, error: 'duplicate' }],
    ['CHARACTER', { ok: false, error: 'duplicate' }],
    ['   ', { ok: false, error: 'blank' }],
    ['x'.repeat(26), { ok: false, error: 'tooLong' }],
    [` ${'x'.repeat(25)} `, { ok: true, label: 'x'.repeat(25) }],
    ['Spell', { ok: true, label: 'Spell' }],
  ])('%j gives %j', (input, expected) => expect(checkCustomTypeLabel(input, existing)).toEqual(expected));

  it('shows a custom type by its label, badge its first three letters, colour blue', () => {
    expect(typeLook('Faction', t)).toEqual({ label: 'Faction', badge: 'FAC', colorClass: 'c-blue' });
    expect(typeLook('lore', t)).toEqual({ label: '<codex.lore>', badge: '<codex.badgeLore>', colorClass: 'c-sage' });
  });

  it('offers the built-in types, then the custom ones, and keeps an unlisted current type', () => {
    expect(typeOptions(existing, t, 'Spell').map((o) => o.value)).toEqual(['character', 'location', 'lore', 'item', 'Faction', 'Spell']);
  });
});

describe('filtering and counts', () => {
  const entries = [
    entry('a', { name: 'Mara', description: 'Keeper of the light' }),
    entry('b', { name: 'Harbor', type: 'location', tags: ['Coast'] }),
    entry('c', { name: 'Rune', type: 'Faction', aliases: ['The Order'] }),
  ];
  it.each([
    ['all', '', ['a', 'b', 'c']],
    ['location', '', ['b']],
    ['all', '  LIGHT ', ['a']],
    ['all', 'coast', ['b']],
    ['all', 'order', ['c']],
    ['character', 'coast', []],
  ])('filter %s, search %j', (filter, search, expected) => {
    expect(filterEntries(entries, filter, search).map((e) => e.id)).toEqual(expected);
  });

  it('counts every type, 0 when unused', () => {
    expect(Object.fromEntries(filterCounts(entries, [customType('Faction'), customType('Spell')]))).toEqual({
      all: 3, character: 1, location: 1, lore: 0, item: 0, Faction: 1, Spell: 0,
    });
  });
});

describe('fields', () => {
  it('"+ Field" takes the first free number', () => {
    expect(nextFieldKey({ 'FIELDS 1': '', 'FIELDS 3': '' }, 'FIELDS')).toBe('FIELDS 2');
    expect(nextFieldKey({}, 'FIELDS')).toBe('FIELDS 1');
  });

  it('a rename moves the value to the new key, last', () => {
    expect(Object.entries(renameFieldKey({ Age: '63', Arc: 'x' }, 'Age', ' Years ')!)).toEqual([['Arc', 'x'], ['Years', '63']]);
  });

  it.each([['blank', ' '], ['unchanged', 'Age'], ['taken (its value would be lost)', 'Arc']])('a %s key changes nothing', (_n, to) => {
    expect(renameFieldKey({ Age: '63', Arc: 'x' }, 'Age', to)).toBeNull();
  });
});

describe('list order', () => {
  const list = [entry('a'), entry('b'), entry('c'), entry('d')];
  it('puts stored ids first, skips unknown ones, keeps the rest as loaded', () => {
    expect(applyOrder(list, ['c', 'gone', 'a']).map((e) => e.id)).toEqual(['c', 'a', 'b', 'd']);
    expect(applyOrder(list, null).map((e) => e.id)).toEqual(['a', 'b', 'c', 'd']);
  });
  it('moves a dragged entry to the row it was dropped on', () => {
    expect(moveEntry(list, 'a', 'c').map((e) => e.id)).toEqual(['b', 'c', 'a', 'd']);
    expect(moveEntry(list, 'd', 'a').map((e) => e.id)).toEqual(['d', 'a', 'b', 'c']);
  });
});

describe('selection and tabs', () => {
  it('a click makes one tab, Ctrl adds one, closing the selected selects the last left', () => {
    let tabs = selectEntry(NO_TABS, 'a', false);
    tabs = selectEntry(tabs, 'b', true);
    tabs = selectEntry(tabs, 'c', true);
    expect(tabs).toEqual({ selectedId: 'c', openIds: ['a', 'b', 'c'] });
    tabs = selectEntry(tabs, 'a', true);
    expect(tabs).toEqual({ selectedId: 'a', openIds: ['a', 'b', 'c'] });
    expect(closeTab(tabs, 'a')).toEqual({ selectedId: 'c', openIds: ['b', 'c'] });
    expect(closeTab(tabs, 'b')).toEqual({ selectedId: 'a', openIds: ['a', 'c'] });
    expect(selectEntry(tabs, 'b', false)).toEqual({ selectedId: 'b', openIds: ['b'] });
  });

  it('the panel × closes the current tab, or everything when it is the only one', () => {
    expect(closePanel({ selectedId: 'b', openIds: ['a', 'b'] })).toEqual({ selectedId: 'a', openIds: ['a'] });
    expect(closePanel({ selectedId: 'a', openIds: ['a'] })).toEqual(NO_TABS);
  });

  it('a filter that hides the selection selects the first shown entry and drops hidden tabs', () => {
    expect(keepShown({ selectedId: 'a', openIds: ['a', 'b', 'c'] }, ['c', 'd'])).toEqual({ selectedId: 'c', openIds: ['c'] });
    expect(keepShown({ selectedId: 'a', openIds: ['a'] }, [])).toEqual(NO_TABS);
    const kept = { selectedId: 'c', openIds: ['c'] };
    expect(keepShown(kept, ['c', 'd'])).toBe(kept);
  });
});
