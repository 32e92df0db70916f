// Finding a comment's text again: the plain text of a document with one
// table from text indexes to document positions, built once per look.
import type { Node as PmNode } from '@tiptap/pm/model';
import type { CommentAnchor } from '../../../data/functions';

export const ANCHOR_CONTEXT = 30;

interface Segment {
  /** Where the segment starts in the plain text. */
  index: number;
  /** The document position of its first character. */
  pos: number;
  length: number;
}

export interface TextMap {
  text: string;
  segments: Segment[];
}

/** The text with a newline between blocks and a blank for each non-text leaf. */
export function textMap(doc: PmNode): TextMap {
  let text = '';
  let first = true;
  const segments: Segment[] = [];
  doc.nodesBetween(0, doc.content.size, (node, pos) => {
    const piece = node.isText ? (node.text ?? '') : node.isLeaf ? ' ' : '';
    if (node.isBlock && ((node.isLeaf && piece) || node.isTextblock)) {
      if (first) first = false;
      else text += '\n';
    }
    if (piece) {
      segments.push({ index: text.length, pos, length: piece.length });
      text += piece;
    }
  });
  return { text, segments };
}

/** The position before the character at `index` (or after the last one before it). */
export function positionAtTextIndex(map: TextMap, index: number): number {
  const { segments } = map;
  if (!segments.length) return 0;
  let low = 0;
  let high = segments.length - 1;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (segments[middle].index <= index) low = middle;
    else high = middle - 1;
  }
  const segment = segments[low];
  if (index < segment.index) return segment.pos;
  return segment.pos + Math.min(index - segment.index, segment.length);
}

/** The position after the character before `index`: a range's end never reaches into the next block. */
function positionAfter(map: TextMap, index: number): number {
  return index <= 0 ? positionAtTextIndex(map, 0) : positionAtTextIndex(map, index - 1) + 1;
}

/** The plain-text index of a document position; a position between blocks counts as the next block's start. */
export function textIndexAt(map: TextMap, pos: number): number {
  for (const segment of map.segments) {
    if (pos <= segment.pos) return segment.index;
    if (pos <= segment.pos + segment.length) return segment.index + (pos - segment.pos);
  }
  return map.text.length;
}

export function computeCommentAnchor(doc: PmNode, from: number, to: number, map = textMap(doc)): Omit<CommentAnchor, 'markId'> {
  const start = textIndexAt(map, from);
  const end = Math.max(start, textIndexAt(map, to));
  return {
    quote: map.text.slice(start, end),
    prefix: map.text.slice(Math.max(0, start - ANCHOR_CONTEXT), start),
    suffix: map.text.slice(end, end + ANCHOR_CONTEXT),
  };
}

function commonEnding(a: string, b: string): number {
  let n = 0;
  while (n < a.length && n < b.length && a[a.length - 1 - n] === b[b.length - 1 - n]) n += 1;
  return n;
}

function commonBeginning(a: string, b: string): number {
  let n = 0;
  while (n < a.length && n < b.length && a[n] === b[n]) n += 1;
  return n;
}

/** The range of the anchor's quote; null when it is missing or two places fit it equally well. */
export function matchCommentAnchor(doc: PmNode, anchor: Pick<CommentAnchor, 'quote' | 'prefix' | 'suffix'>, map = textMap(doc)): { from: number; to: number } | null {
  const { quote, prefix = '', suffix = '' } = anchor;
  if (!quote) return null;
  const starts: number[] = [];
  for (let at = map.text.indexOf(quote); at >= 0; at = map.text.indexOf(quote, at + 1)) starts.push(at);
  if (!starts.length) return null;
  let best = starts[0];
  if (starts.length > 1) {
    const scored = starts
      .map((start) => ({
        start,
        score:
          (prefix ? commonEnding(map.text.slice(Math.max(0, start - prefix.length), start), prefix) : 0) +
          (suffix ? commonBeginning(map.text.slice(start + quote.length, start + quote.length + suffix.length), suffix) : 0),
      }))
      .sort((a, b) => b.score - a.score);
    if (scored[0].score === scored[1].score) return null;
    best = scored[0].start;
  }
  return { from: positionAtTextIndex(map, best), to: positionAfter(map, best + quote.length) };
}
