import type { LocalScene } from '@/data/functions/types';
import { customFields, editCustomFilter, filterPasses, newFilter, readFilters, visibleScenes, type SceneFilter } from './filters';

const scene = (fields: Partial<LocalScene>): LocalScene => ({
  id: 's', chapterId: 'c', title: 'T', status: 'draft', wordCount: 0, pov: '', act: 1, tags: [], tension: 20, synopsis: '', ...fields,
});
const filter = (fields: Partial<SceneFilter>): SceneFilter => ({ id: 'f', label: 'x', value: 'all', ...fields });

describe('scene filters', () => {
  it.each([
    ['status matches', filter({ metaType: 'status', value: 'idea' }), scene({ status: 'idea' }), true],
    ['status differs', filter({ metaType: 'status', value: 'idea' }), scene({ status: 'draft' }), false],
    ['act compares as text', filter({ metaType: 'act', value: '2' }), scene({ act: 2 }), true],
    ['pov', filter({ metaType: 'pov', value: 'Mara' }), scene({ pov: 'Mara' }), true],
    ['a character is the point of view', filter({ codexType: 'character', value: 'Mara' }), scene({ pov: 'Mara', tags: [] }), true],
    ['a location is a tag, any case', filter({ codexType: 'location', value: 'harbour' }), scene({ tags: ['Harbour'] }), true],
    ['a custom tag, any case', filter({ isCustom: true, value: 'FOG' }), scene({ tags: ['fog'] }), true],
    ['a custom tag that is missing', filter({ isCustom: true, value: 'fog' }), scene({ tags: ['lamp'] }), false],
    ['"all" lets everything through', filter({ metaType: 'status', value: 'all' }), scene({ status: 'final' }), true],
    ['an empty value lets everything through', filter({ isCustom: true, value: '' }), scene({}), true],
  ])('%s', (_name, f, s, expected) => {
    expect(filterPasses(f, s)).toBe(expected);
  });

  it('keeps the store order and needs every filter to pass', () => {
    const scenes = [scene({ id: 'a', status: 'idea', act: 1 }), scene({ id: 'b', status: 'idea', act: 2 }), scene({ id: 'c', status: 'draft', act: 2 })];
    const shown = visibleScenes(scenes, [filter({ metaType: 'status', value: 'idea' }), filter({ metaType: 'act', value: '2' })]);
    expect(shown.map((s) => s.id)).toEqual(['b']);
  });

  it.each([
    ['nothing stored', null],
    ['not JSON', '{oops'],
    ['not a list', '{"id":"f"}'],
  ])('reads no filters from %s', (_name, raw) => {
    const storage = { getItem: () => raw };
    expect(readFilters(storage, 'p')).toEqual([]);
  });

  it('skips unreadable entries but keeps the good ones', () => {
    const storage = { getItem: () => JSON.stringify([{ id: 'f1', label: 'Status', value: 'idea', metaType: 'status' }, { nonsense: true }, 7]) };
    expect(readFilters(storage, 'p').map((f) => f.id)).toEqual(['f1']);
  });

  it('makes new filters with the stored name and no restriction', () => {
    expect(newFilter('character', 'filter-1-abcde')).toEqual({ id: 'filter-1-abcde', label: 'Characters', value: 'all', codexType: 'character' });
    expect(newFilter('custom', 'x')).toMatchObject({ label: 'Custom', value: 'all', isCustom: true });
    expect(newFilter('status').id).toMatch(/^filter-\d+-[0-9a-z]{5}$/);
  });

  it('restores "Custom" and "all" when both custom fields are cleared', () => {
    const custom = newFilter('custom', 'x');
    expect(customFields(custom)).toEqual({ label: '', value: '' });
    const typed = editCustomFilter(custom, 'Weather', 'fog');
    expect(typed).toMatchObject({ label: 'Weather', value: 'fog' });
    expect(editCustomFilter(typed, '', '')).toMatchObject({ label: 'Custom', value: 'all' });
  });
});
