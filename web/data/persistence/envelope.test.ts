import { createDomainRegistry } from './domains';
import { readStoredDomain, serializeEnvelope } from './envelope';

const registry = createDomainRegistry();
const d = (id: string) => registry.get(id)!;
const env = (data: unknown, schemaVersion: unknown = 1) => JSON.stringify({ schemaVersion, savedAt: 'x', data });
const envWithout = (data: unknown) => JSON.stringify({ savedAt: 'x', data });

describe('stored envelopes', () => {
  it.each([
    ['scenes', null, 'missing'],
    ['scenes', '', 'missing'],
    ['scenes', 'not json', 'unreadable'],
    ['scenes', env([{ id: 's' }]), 'ok'],
    ['scenes', env({ id: 's' }), 'invalid'],
    ['scenes', '[]', 'invalid'],
    ['ai-settings', env([1, 2]), 'invalid'],
    ['ai-settings', env(null), 'invalid'],
    ['ai-settings', env({ provider: 'Ollama' }), 'ok'],
    ['canvas', env({ nodes: [], edges: [] }), 'ok'],
    ['canvas', env({ nodes: [], edges: [], canvases: [] }), 'ok'],
    ['canvas', env({ nodes: [] }), 'invalid'],
    ['timeline', env({ rows: [], placements: {} }), 'invalid'],
    ['timeline', env({ rows: [], placements: [] }), 'ok'],
  ])('%s stored as %j is %s', (id, raw, kind) => {
    expect(readStoredDomain(d(id), raw).kind).toBe(kind);
  });

  it.each([[0], [undefined], [7]])('schemaVersion %j goes through migrate and keeps the data', (version) => {
    const descriptor = { ...d('chapters'), migrate: vi.fn((_v: number, data: unknown) => data) };
    const raw = version === undefined ? envWithout([{ id: 'c' }]) : env([{ id: 'c' }], version);
    const result = readStoredDomain(descriptor, raw);
    expect(result).toEqual({ kind: 'ok', value: [{ id: 'c' }], migrated: true, lineage: { rev: null, parent: null } });
    expect(descriptor.migrate).toHaveBeenCalledWith(version ?? 0, [{ id: 'c' }]);
  });

  it('writes and reads back which write an envelope is and which one its writer had seen', () => {
    const { text } = serializeEnvelope(d('acts'), [], '2025-01-01T00:00:00.000Z', { rev: 'r2', parent: 'r1' });
    expect(text).toBe('{"schemaVersion":1,"savedAt":"2025-01-01T00:00:00.000Z","data":[],"rev":"r2","parent":"r1"}');
    expect(readStoredDomain(d('acts'), text)).toEqual({ kind: 'ok', value: [], migrated: false, lineage: { rev: 'r2', parent: 'r1' } });
  });

  it('writes compact JSON with the members in order', () => {
    const { text, dataText } = serializeEnvelope(d('acts'), [{ id: 'a', title: 'Act "I"' }], '2025-01-01T00:00:00.000Z');
    expect(text).toBe('{"schemaVersion":1,"savedAt":"2025-01-01T00:00:00.000Z","data":[{"id":"a","title":"Act \\"I\\""}]}');
    expect(JSON.parse(text).data).toEqual(JSON.parse(dataText));
  });

  it.each([
    ['a circular value', () => {
      const a: Record<string, unknown> = {};
      a.self = a;
      return [a];
    }, /non-serializable values \(e\.g\. UI\/DOM\)/],
    ['a BigInt', () => [1n], /^\[persistence\] scenes: .*BigInt/],
  ])('refuses %s with its message', (_name, make, message) => {
    expect(() => serializeEnvelope(d('scenes'), make(), 'x')).toThrow(message);
  });
});
