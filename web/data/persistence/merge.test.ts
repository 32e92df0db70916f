import { mergeDomainValues, mergeRecordLists } from './merge';

const r = (id: string, v: number) => ({ id, v });

describe('mergeRecordLists', () => {
  it.each([
    ['they added, we added', [r('a', 1)], [r('a', 1), r('o', 1)], [r('a', 1), r('t', 1)], [r('a', 1), r('t', 1), r('o', 1)], []],
    ['they edited, we did not', [r('a', 1)], [r('a', 1)], [r('a', 2)], [r('a', 2)], []],
    ['we edited, they did not', [r('a', 1)], [r('a', 3)], [r('a', 1)], [r('a', 3)], []],
    ['both made the same edit', [r('a', 1)], [r('a', 5)], [r('a', 5)], [r('a', 5)], []],
    ['both edited one record: ours kept, theirs returned', [r('a', 1)], [r('a', 2)], [r('a', 3)], [r('a', 2)], [r('a', 3)]],
    ['they deleted an untouched record', [r('a', 1), r('b', 1)], [r('a', 1), r('b', 1)], [r('a', 1)], [r('a', 1)], []],
    ['they deleted a record we edited: the edit stays', [r('a', 1)], [r('a', 2)], [], [r('a', 2)], []],
    ['we deleted an untouched record', [r('a', 1), r('b', 1)], [r('a', 1)], [r('a', 1), r('b', 1)], [r('a', 1)], []],
    ['we deleted a record they edited: the edit stays', [r('a', 1)], [], [r('a', 4)], [r('a', 4)], []],
    ['both added one id differently', [], [r('n', 1)], [r('n', 2)], [r('n', 1)], [r('n', 2)]],
  ])('%s', (_name, base, ours, theirs, value, conflicts) => {
    expect(mergeRecordLists(base, ours, theirs)).toEqual({ value, conflicts });
  });

  it('compares lists without ids whole', () => {
    expect(mergeRecordLists([1], [1], [1, 2])).toEqual({ value: [1, 2], conflicts: [] });
    expect(mergeRecordLists([1], [1, 3], [1, 2])).toEqual({ value: [1, 3], conflicts: [[1, 2]] });
  });
});

describe('mergeDomainValues', () => {
  it('merges every list of a canvas by id and its other members whole', () => {
    const base = { nodes: [r('n1', 1)], edges: [], canvases: [r('c', 1)] };
    const ours = { nodes: [r('n1', 1), r('n2', 1)], edges: [], canvases: [r('c', 1)] };
    const theirs = { nodes: [r('n1', 9)], edges: [r('e', 1)], canvases: [r('c', 1)] };
    expect(mergeDomainValues('object-of-lists', base, ours, theirs)).toEqual({
      value: { nodes: [r('n1', 9), r('n2', 1)], edges: [r('e', 1)], canvases: [r('c', 1)] },
      conflicts: [],
    });
  });

  it('merges a single object member by member', () => {
    const base = { provider: 'OpenAI', model: 'a', temperature: 0.7 };
    const ours = { provider: 'OpenAI', model: 'b', temperature: 0.7 };
    const theirs = { provider: 'Ollama', model: 'c', temperature: 0.7 };
    expect(mergeDomainValues('object', base, ours, theirs)).toEqual({
      value: { provider: 'Ollama', model: 'b', temperature: 0.7 },
      conflicts: [{ model: 'c' }],
    });
  });
});
