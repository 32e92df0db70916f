import { PID_NODE_TYPES, type SceneNode } from './sceneDocument';

const FNV_OFFSET = 2166136261;
const FNV_PRIME = 16777619;

/** FNV-1a, 32 bits, over UTF-16 code units; base 36, zero-padded to 8. */
export function fnv1aPid(text: string): string {
  let hash = FNV_OFFSET;
  for (let i = 0; i < text.length; i += 1) {
    hash ^= text.charCodeAt(i);
    hash = Math.imul(hash, FNV_PRIME) >>> 0;
  }
  return (hash >>> 0).toString(36).padStart(8, '0');
}

/**
 * Deterministic id of a stored block: the hash of its JSON text with its
 * processed children in place of `content` and without `attrs`, the other
 * members kept in their stored order.
 */
export function computeParagraphPid(node: SceneNode, processedChildren: SceneNode[] | undefined): string {
  const shape: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(node)) {
    if (key === 'attrs') continue;
    shape[key] = key === 'content' ? processedChildren : value;
  }
  return fnv1aPid(JSON.stringify(shape));
}

function hasPid(node: SceneNode): boolean {
  const pid = node.attrs?.pid;
  return typeof pid === 'string' && pid.length > 0;
}

/**
 * Gives every paragraph and heading without a pid a deterministic one, depth
 * first. Identical blocks ("* * *", empty lines, a repeated "Yes.") would hash
 * alike, so a hash already used in the document is re-hashed with its
 * occurrence number until it is unique; the result is still the same on every
 * load of the same text.
 */
export function assignStoredPids<T extends SceneNode>(doc: T): T {
  const taken = new Set<string>();
  collectPids(doc, taken);

  const visit = (node: SceneNode): SceneNode => {
    const children = Array.isArray(node.content) ? node.content.map(visit) : undefined;
    const next: SceneNode = children ? { ...node, content: children } : { ...node };
    if (!PID_NODE_TYPES.has(node.type) || hasPid(node)) return next;
    const base = computeParagraphPid(node, children);
    let pid = base;
    for (let occurrence = 1; taken.has(pid); occurrence += 1) pid = fnv1aPid(`${base}#${occurrence}`);
    taken.add(pid);
    // Keep `attrs` where it stood so the stored member order stays stable.
    if (next.attrs) next.attrs = { ...next.attrs, pid };
    else return insertAttrsAfterType(next, { pid });
    return next;
  };
  return visit(doc) as T;
}

function collectPids(node: SceneNode, into: Set<string>): void {
  if (PID_NODE_TYPES.has(node.type) && hasPid(node)) into.add(node.attrs!.pid as string);
  if (Array.isArray(node.content)) for (const child of node.content) collectPids(child, into);
}

function insertAttrsAfterType(node: SceneNode, attrs: Record<string, unknown>): SceneNode {
  const out: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(node)) {
    out[key] = value;
    if (key === 'type') out.attrs = attrs;
  }
  return out as unknown as SceneNode;
}
