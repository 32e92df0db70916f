// The merged document of a version against a base: paragraphs compared
// first, then the words of the paragraphs that changed.
import type { SceneNode } from '../../editor/core/sceneDocument';
import { myersDiff, type DiffPart } from './myers';
import { wordDiff, type WordDiff } from './wordDiff';

export interface DocumentDiff {
  mergedDoc: { type: 'doc'; content: SceneNode[] };
  insertions: Array<{ from: number; to: number }>;
  deletions: Array<{ from: number; text: string }>;
}

function nodeText(node: SceneNode): string {
  if (node.type === 'text') return node.text ?? '';
  return (node.content ?? []).map(nodeText).join('');
}

/** The plain text of each top-level block. */
export function blockTexts(doc: SceneNode | null | undefined): string[] {
  return (doc?.content ?? []).map(nodeText);
}

const text = (value: string, mark?: 'diffIns' | 'diffDel'): SceneNode =>
  mark ? { type: 'text', text: value, marks: [{ type: mark }] } : { type: 'text', text: value };

function paragraph(content: SceneNode[]): SceneNode {
  return content.length ? { type: 'paragraph', content } : { type: 'paragraph' };
}

/** The new text with its inserted ranges marked and each deletion shown where it stood. */
export function diffParagraph(after: string, diff: WordDiff): SceneNode {
  const content: SceneNode[] = [];
  const deletions = [...diff.del].sort((x, y) => x[0] - y[0]);
  let next = 0;
  const deletionsUpTo = (position: number) => {
    while (next < deletions.length && deletions[next][0] <= position) content.push(text(deletions[next++][1], 'diffDel'));
  };
  // Cut the new text at every range edge and deletion point.
  const cuts = new Set<number>([0, after.length]);
  for (const [from, to] of diff.ins) cuts.add(from).add(to);
  for (const [at] of deletions) cuts.add(Math.min(at, after.length));
  const points = [...cuts].sort((x, y) => x - y);
  for (let i = 0; i < points.length - 1; i += 1) {
    const [from, to] = [points[i], points[i + 1]];
    deletionsUpTo(from);
    const inserted = diff.ins.some(([s, e]) => s <= from && to <= e);
    content.push(text(after.slice(from, to), inserted ? 'diffIns' : undefined));
  }
  deletionsUpTo(Number.POSITIVE_INFINITY);
  return paragraph(content.filter((node) => node.text !== ''));
}

interface Walk {
  content: SceneNode[];
  insertions: DocumentDiff['insertions'];
  deletions: DocumentDiff['deletions'];
  position: number;
}

function emitEqual(walk: Walk, value: string): void {
  walk.content.push(paragraph(value ? [text(value)] : []));
  walk.position += value.length + 1;
}

function emitDeleted(walk: Walk, value: string): void {
  walk.deletions.push({ from: walk.position, text: value });
  if (value.trim() !== '') walk.content.push(paragraph([text(value, 'diffDel')]));
}

function emitInserted(walk: Walk, value: string): void {
  walk.insertions.push({ from: walk.position, to: walk.position + value.length });
  walk.content.push(paragraph(value ? [text(value, 'diffIns')] : []));
  walk.position += value.length + 1;
}

function emitChanged(walk: Walk, before: string, after: string): void {
  const words = wordDiff(before, after);
  if (!words) {
    // Too long to compare word by word: shown as replaced whole.
    emitDeleted(walk, before);
    emitInserted(walk, after);
    return;
  }
  walk.deletions.push({ from: walk.position, text: before });
  walk.insertions.push({ from: walk.position, to: walk.position + after.length });
  walk.content.push(diffParagraph(after, words));
  walk.position += after.length + 1;
}

/**
 * A run of removed paragraphs next to a run of added ones is paired one by
 * one as changed paragraphs; what is left of the longer run is removed or
 * added whole.
 */
function emitRun(walk: Walk, removed: string[], added: string[]): void {
  const paired = Math.min(removed.length, added.length);
  for (let i = 0; i < paired; i += 1) emitChanged(walk, removed[i], added[i]);
  for (const value of removed.slice(paired)) emitDeleted(walk, value);
  for (const value of added.slice(paired)) emitInserted(walk, value);
}

export function documentDiff(base: SceneNode | null | undefined, version: SceneNode | null | undefined): DocumentDiff {
  const before = blockTexts(base);
  const after = blockTexts(version);
  // Paragraph lists are short; a failure here only means a huge document, shown replaced.
  const parts: DiffPart<string>[] = myersDiff(before, after) ?? [
    ...before.map((value) => ({ op: 'delete' as const, value })),
    ...after.map((value) => ({ op: 'insert' as const, value })),
  ];
  const walk: Walk = { content: [], insertions: [], deletions: [], position: 0 };
  let removed: string[] = [];
  let added: string[] = [];
  const endRun = () => {
    if (removed.length || added.length) emitRun(walk, removed, added);
    removed = [];
    added = [];
  };
  for (const part of parts) {
    if (part.op === 'equal') {
      endRun();
      emitEqual(walk, part.value);
    } else if (part.op === 'delete') removed.push(part.value);
    else added.push(part.value);
  }
  endRun();
  return {
    mergedDoc: { type: 'doc', content: walk.content.length ? walk.content : [{ type: 'paragraph' }] },
    insertions: walk.insertions,
    deletions: walk.deletions,
  };
}
