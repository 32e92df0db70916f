// Myers' shortest edit script over two token lists. The frontier of every
// round is kept for the trace back, so memory grows with the square of the
// edit distance: past `maxEdits` the caller gets null and shows the change
// whole instead of word by word.

export type DiffOp = 'equal' | 'insert' | 'delete';

export interface DiffPart<T> {
  op: DiffOp;
  value: T;
}

/** Edit distances above this give up: about 9 MB of frontiers. */
export const MAX_EDITS = 1500;

function tokenIds<T>(a: readonly T[], b: readonly T[]): [Int32Array, Int32Array] {
  const ids = new Map<T, number>();
  const map = (list: readonly T[]) => {
    const out = new Int32Array(list.length);
    list.forEach((token, i) => {
      let id = ids.get(token);
      if (id === undefined) ids.set(token, (id = ids.size));
      out[i] = id;
    });
    return out;
  };
  return [map(a), map(b)];
}

export function myersDiff<T>(a: readonly T[], b: readonly T[], maxEdits = MAX_EDITS): DiffPart<T>[] | null {
  // The common head and tail cost nothing to find and keep the middle short.
  let head = 0;
  while (head < a.length && head < b.length && a[head] === b[head]) head += 1;
  let tail = 0;
  while (tail < a.length - head && tail < b.length - head && a[a.length - 1 - tail] === b[b.length - 1 - tail]) tail += 1;
  const middle = middleDiff(a.slice(head, a.length - tail), b.slice(head, b.length - tail), maxEdits);
  if (!middle) return null;
  return [
    ...a.slice(0, head).map((value) => ({ op: 'equal' as const, value })),
    ...middle,
    ...a.slice(a.length - tail).map((value) => ({ op: 'equal' as const, value })),
  ];
}

function middleDiff<T>(a: readonly T[], b: readonly T[], maxEdits: number): DiffPart<T>[] | null {
  const n = a.length;
  const m = b.length;
  if (n === 0) return b.map((value) => ({ op: 'insert', value }));
  if (m === 0) return a.map((value) => ({ op: 'delete', value }));
  const [A, B] = tokenIds(a, b);
  const max = n + m;
  const limit = Math.min(max, maxEdits);
  const offset = max + 1;
  const v = new Int32Array(2 * max + 3);
  // Round d keeps the frontier of diagonals -d..d only (2d + 1 cells).
  const rounds: Int32Array[] = [];
  let found = -1;
  for (let d = 0; d <= limit && found < 0; d += 1) {
    rounds.push(v.slice(offset - d, offset + d + 1));
    for (let k = -d; k <= d; k += 2) {
      let x = k === -d || (k !== d && v[offset + k - 1] < v[offset + k + 1]) ? v[offset + k + 1] : v[offset + k - 1] + 1;
      let y = x - k;
      while (x < n && y < m && A[x] === B[y]) {
        x += 1;
        y += 1;
      }
      v[offset + k] = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
  }
  if (found < 0) return null;

  const out: DiffPart<T>[] = [];
  let x = n;
  let y = m;
  for (let d = found; d > 0; d -= 1) {
    const frontier = rounds[d];
    const at = (k: number) => frontier[k + d];
    const k = x - y;
    const down = k === -d || (k !== d && at(k - 1) < at(k + 1));
    const prevK = down ? k + 1 : k - 1;
    const prevX = at(prevK);
    const snakeStart = down ? prevX : prevX + 1;
    while (x > snakeStart) {
      x -= 1;
      y -= 1;
      out.push({ op: 'equal', value: a[x] });
    }
    if (down) {
      y -= 1;
      out.push({ op: 'insert', value: b[y] });
    } else {
      x -= 1;
      out.push({ op: 'delete', value: a[x] });
    }
  }
  while (x > 0 && y > 0) {
    x -= 1;
    y -= 1;
    out.push({ op: 'equal', value: a[x] });
  }
  return out.reverse();
}
