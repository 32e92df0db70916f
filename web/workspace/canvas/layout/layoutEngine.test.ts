import { afterEach, describe, expect, it } from 'vitest';
import {
  buildSmartLayout,
  detectLayoutProfile,
  insertRerouteNodes,
  layoutMetrics,
  organicJitter,
  pickLayoutStrategy,
  setLayoutProfile,
  type LayoutEdge,
  type LayoutNode,
} from './layoutEngine';

// The jitter as the layout rules state it, written independently: a Java-style
// string hash, its absolute value, then two residues mod 31.
function expectedJitter(id: string): { x: number; y: number } {
  let h = 0n;
  for (const c of id) h = BigInt.asIntN(32, h * 31n + BigInt(c.charCodeAt(0)));
  const abs = h < 0n ? -h : h;
  return { x: Number(abs % 31n) - 15, y: Number((abs / 32n) % 31n) - 15 };
}

const node = (id: string, type: string, data: Record<string, unknown> = {}): LayoutNode => ({ id, type, position: { x: 7, y: 7 }, data });
const edge = (source: string, target: string, id = `${source}>${target}`): LayoutEdge => ({ id, source, target });

/** Positions with the jitter taken off, so a table can show the grid itself. */
function basePositions(nodes: LayoutNode[]): Record<string, [number, number]> {
  return Object.fromEntries(
    nodes.map((n) => {
      const j = expectedJitter(n.id);
      return [n.id, [Math.round((n.position.x - j.x) * 1000) / 1000, Math.round((n.position.y - j.y) * 1000) / 1000]];
    }),
  );
}

afterEach(() => setLayoutProfile('desktop'));

describe('organic jitter', () => {
  it.each(['', 'a', 'node-abc123', 'scene-1', 'x'.repeat(40)])('gives %j the same offset each time, within ±15', (id) => {
    const offset = organicJitter(id);
    expect(offset).toEqual(expectedJitter(id));
    expect(organicJitter(id)).toEqual(offset);
    expect(Math.abs(offset.x)).toBeLessThanOrEqual(15);
    expect(Math.abs(offset.y)).toBeLessThanOrEqual(15);
  });

  it('puts the empty id at (−15, −15)', () => {
    expect(organicJitter('')).toEqual({ x: -15, y: -15 });
  });
});

describe('layout profile', () => {
  it.each([
    [767, 'mobile'],
    [768, 'desktop'],
    [1400, 'desktop'],
  ])('width %i is %s', (width, expected) => {
    expect(detectLayoutProfile(width)).toBe(expected);
  });

  it('scales every distance on the mobile profile and stays until changed', () => {
    setLayoutProfile('mobile');
    expect(layoutMetrics()).toEqual({ NODE_W: 240, NODE_H: 80, H_GAP: 80, V_GAP: 100, ACT_GAP: 80, CLUSTER_GAP: 120, MIN_EDGE_GAP: 80 });
    expect(layoutMetrics().NODE_W).toBe(240);
    setLayoutProfile('desktop');
    expect(layoutMetrics().NODE_W).toBe(280);
  });
});

describe('strategy choice', () => {
  it.each<[string, LayoutNode[], LayoutEdge[], string]>([
    ['no nodes', [], [], 'cluster'],
    ['2 scenes of 5 (40 %)', [node('s1', 'scene'), node('s2', 'scene'), node('i1', 'idea'), node('i2', 'idea'), node('i3', 'idea')], [], 'story-flow'],
    ['1 scene of 3', [node('s1', 'scene'), node('i1', 'idea'), node('i2', 'idea')], [], 'cluster'],
    ['a node of degree 3', [node('h', 'idea'), node('a', 'idea'), node('b', 'idea'), node('c', 'idea')], [edge('h', 'a'), edge('h', 'b'), edge('c', 'h')], 'hub'],
    [
      'a first hub candidate of degree 2, a later node of degree 3',
      [node('cand', 'idea', { hubCandidate: true }), node('big', 'idea'), node('a', 'idea'), node('b', 'idea'), node('c', 'idea')],
      [edge('cand', 'a'), edge('cand', 'b'), edge('big', 'a'), edge('big', 'b'), edge('big', 'c')],
      'cluster',
    ],
  ])('%s gives %s', (_name, nodes, edges, expected) => {
    expect(pickLayoutStrategy(nodes, edges)).toBe(expected);
  });
});

describe('story flow', () => {
  const scenes = [
    { id: 'sc-a', act: 1 },
    { id: 'sc-b', act: 1 },
    { id: 'sc-c', act: 2 },
  ];

  it('lays scenes out in story order with a gap where the act changes, characters above and ideas below', () => {
    const nodes = [
      node('n-c', 'scene', { sceneId: 'sc-c' }),
      node('n-a', 'scene', { sceneId: 'sc-a' }),
      node('n-b', 'scene', { sceneId: 'sc-b' }),
      node('hero', 'character'),
      node('villain', 'character'),
      node('lonely', 'character'),
      node('idea1', 'idea'),
      node('idea2', 'question'),
      node('free', 'idea'),
      node('pic', 'image'),
      node('misc', 'custom'),
    ];
    const edges = [edge('hero', 'n-a'), edge('n-b', 'hero'), edge('villain', 'n-c'), edge('idea1', 'n-b'), edge('idea2', 'n-b')];
    const laid = buildSmartLayout(nodes, edges, scenes, 'story-flow');
    expect(basePositions(laid)).toEqual({
      'n-a': [0, 0],
      'n-b': [420, 0],
      'n-c': [960, 0],
      hero: [210, -250],
      villain: [960, -250],
      lonely: [-1260, -250],
      idea1: [420, 250],
      idea2: [420, 364],
      free: [840, 250],
      pic: [0, 660],
      misc: [420, 660],
    });
  });

  it('places a character joined to no scene left of the row, the first at −420', () => {
    const laid = buildSmartLayout([node('s', 'scene', { sceneId: 'sc-a' }), node('solo', 'character')], [], scenes, 'story-flow');
    expect(basePositions(laid).solo).toEqual([-420, -250]);
  });

  it('puts a scene node of no listed scene after the listed ones', () => {
    const laid = buildSmartLayout([node('ghost', 'scene', { sceneId: 'gone' }), node('n-a', 'scene', { sceneId: 'sc-a' })], [], scenes, 'story-flow');
    expect(basePositions(laid)).toEqual({ 'n-a': [0, 0], ghost: [420, 0] });
  });
});

describe('hub', () => {
  const satellites = (count: number) => Array.from({ length: count }, (_, k) => node(`s${k}`, 'idea'));

  it.each([
    [10, 900],
    [2, 320],
  ])('with %i other nodes uses radius %i and puts the first straight above the hub', (count, radius) => {
    const nodes = [node('centre', 'character', { hubCandidate: true }), ...satellites(count)];
    const laid = basePositions(buildSmartLayout(nodes, [], [], 'hub'));
    expect(laid.centre).toEqual([0, 0]);
    expect(laid.s0[0]).toBeCloseTo(0, 6);
    expect(laid.s0[1]).toBeCloseTo(-radius, 6);
    for (let k = 0; k < count; k += 1) expect(Math.hypot(...laid[`s${k}`])).toBeCloseTo(radius, 2);
  });

  it('centres on the node of highest degree when none is a candidate, the earliest on a tie', () => {
    const nodes = [node('a', 'idea'), node('b', 'idea'), node('c', 'idea'), node('d', 'idea')];
    const laid = basePositions(buildSmartLayout(nodes, [edge('b', 'a'), edge('b', 'c'), edge('d', 'c')], [], 'hub'));
    expect(laid.b).toEqual([0, 0]);
  });

  it('uses the smaller radius on the mobile profile', () => {
    setLayoutProfile('mobile');
    const laid = basePositions(buildSmartLayout([node('h', 'idea', { hubCandidate: true }), ...satellites(2)], [], [], 'hub'));
    expect(laid.s0[1]).toBeCloseTo(-200, 6);
  });
});

describe('cluster', () => {
  it('puts unconnected nodes of one group under one another and starts the next group NODE_W + CLUSTER_GAP along', () => {
    const laid = basePositions(buildSmartLayout([node('i1', 'idea'), node('c1', 'character'), node('i2', 'idea')], [], [], 'cluster'));
    expect(laid).toEqual({ i1: [0, 0], i2: [0, 250], c1: [480, 0] });
  });

  it('groups by the AI group before the type', () => {
    const laid = basePositions(
      buildSmartLayout([node('a', 'idea', { group: 'plot' }), node('b', 'character', { group: 'plot' }), node('c', 'idea')], [], [], 'cluster'),
    );
    expect(laid).toEqual({ a: [0, 0], b: [0, 250], c: [480, 0] });
  });

  it('lays a connected component out top to bottom with the layered layout, below the single nodes before it', () => {
    const nodes = [node('solo', 'idea'), node('top', 'idea'), node('mid', 'idea'), node('low', 'idea'), node('next', 'scene')];
    const laid = basePositions(buildSmartLayout(nodes, [edge('top', 'mid'), edge('mid', 'low')], [], 'cluster'));
    expect(laid.solo).toEqual([0, 0]);
    // A chain has one node per rank: one column, a rank apart (NODE_H + V_GAP).
    expect([laid.top, laid.mid, laid.low]).toEqual([
      [0, 250],
      [0, 500],
      [0, 750],
    ]);
    expect(laid.next).toEqual([480, 0]);
  });

  it('widens the group for a component laid side by side', () => {
    const nodes = [node('root', 'idea'), node('left', 'idea'), node('right', 'idea'), node('other', 'question')];
    const laid = basePositions(buildSmartLayout(nodes, [edge('root', 'left'), edge('root', 'right')], [], 'cluster'));
    const xs = [laid.left[0], laid.right[0]].sort((a, b) => a - b);
    expect(xs).toEqual([0, 420]);
    // Two boxes of 280 with a gap of 140 make the group 700 wide.
    expect(laid.other).toEqual([700 + 200, 0]);
  });
});

describe('buildSmartLayout', () => {
  it('returns an empty list unchanged', () => {
    const empty: LayoutNode[] = [];
    expect(buildSmartLayout(empty, [])).toBe(empty);
  });

  it('keeps input order and every other field, and changes no input', () => {
    const nodes = [node('b', 'idea', { label: 'B' }), node('a', 'idea', { label: 'A' })];
    const frozen = JSON.stringify(nodes);
    const laid = buildSmartLayout(nodes, [], [], 'cluster');
    expect(laid.map((n) => [n.id, n.type, n.data])).toEqual([
      ['b', 'idea', { label: 'B' }],
      ['a', 'idea', { label: 'A' }],
    ]);
    expect(JSON.stringify(nodes)).toBe(frozen);
  });

  it('runs the cluster layout for an unknown strategy name', () => {
    const nodes = [node('i1', 'idea'), node('i2', 'idea')];
    expect(buildSmartLayout(nodes, [], [], 'spiral')).toEqual(buildSmartLayout(nodes, [], [], 'cluster'));
  });
});

describe('reroute nodes', () => {
  const at = (id: string, x: number, y: number, type = 'idea'): LayoutNode => ({ id, type, position: { x, y }, data: {} });

  it('leaves a target with two incoming edges alone', () => {
    const nodes = [at('a', 0, 0), at('b', 0, 0), at('t', 0, 0)];
    const edges = [edge('a', 't'), edge('b', 't')];
    expect(insertRerouteNodes(nodes, edges)).toEqual({ nodes, edges });
  });

  it('routes three incoming edges through one reroute node halfway between the sources and the target', () => {
    const nodes = [at('a', 0, 0), at('b', 300, 0), at('c', 600, 0), at('t', 300, 400)];
    const edges = [edge('a', 't', 'e1'), edge('b', 't', 'e2'), { ...edge('c', 't', 'e3'), label: 'why' }, edge('a', 'b', 'e4')];
    const result = insertRerouteNodes(nodes, edges);
    expect(result.nodes.slice(4)).toEqual([{ id: 'reroute-t', type: 'reroute', position: { x: 300, y: 200 }, data: { label: '', description: '' } }]);
    expect(result.edges).toEqual([
      edge('a', 'b', 'e4'),
      edge('a', 'reroute-t', 'e1-a'),
      edge('b', 'reroute-t', 'e2-a'),
      { id: 'e3-a', source: 'c', target: 'reroute-t', label: 'why' },
      { id: 'reroute-t-out', source: 'reroute-t', target: 't', label: '' },
    ]);
  });

  it('adds nothing when run again on its own result', () => {
    const nodes = [at('a', 0, 0), at('b', 300, 0), at('c', 600, 0), at('t', 300, 400)];
    const once = insertRerouteNodes(nodes, [edge('a', 't'), edge('b', 't'), edge('c', 't')]);
    const twice = insertRerouteNodes(once.nodes, once.edges);
    expect(twice).toEqual(once);
  });

  it('joins edges drawn to a routed target later to its reroute node', () => {
    const nodes = [at('a', 0, 0), at('b', 300, 0), at('c', 600, 0), at('d', 900, 0), at('t', 300, 400)];
    const once = insertRerouteNodes(nodes, [edge('a', 't'), edge('b', 't'), edge('c', 't')]);
    const withMore = [...once.edges, edge('d', 't', 'late1'), edge('c', 't', 'late2')];
    const again = insertRerouteNodes(once.nodes, withMore);
    expect(again.nodes.map((n) => n.id)).toEqual(['a', 'b', 'c', 'd', 't', 'reroute-t']);
    expect(again.edges.filter((e) => e.target === 't').map((e) => e.id)).toEqual(['reroute-t-out']);
    expect(again.edges.filter((e) => e.target === 'reroute-t').map((e) => e.id).sort()).toEqual(['a>t-a', 'b>t-a', 'c>t-a', 'late1-a', 'late2-a']);
    // Moved back between its five sources (mean x 480, y 0) and the target.
    expect(again.nodes[5].position).toEqual({ x: 390, y: 200 });
  });

  it('never routes into a reroute node, however many edges reach it', () => {
    const nodes = [at('a', 0, 0), at('b', 0, 0), at('c', 0, 0), at('r', 0, 0, 'reroute')];
    const edges = [edge('a', 'r'), edge('b', 'r'), edge('c', 'r')];
    expect(insertRerouteNodes(nodes, edges)).toEqual({ nodes, edges });
  });

  it('takes a missing target or source as the origin', () => {
    const result = insertRerouteNodes([at('a', 100, 100), at('b', 100, 100)], [edge('a', 'gone'), edge('b', 'gone'), edge('lost', 'gone')]);
    expect(result.nodes[2].position).toEqual({ x: 100 / 3, y: 100 / 3 });
  });
});
