import { Extension } from '@tiptap/core';
import type { Node as PmNode } from '@tiptap/pm/model';
import { Plugin, PluginKey, type Transaction } from '@tiptap/pm/state';
import { Decoration, DecorationSet } from '@tiptap/pm/view';
import { changedRanges } from './changedRanges';
import { buildCodexCandidates, type CodexEntryLike, type CodexHighlightCandidate } from './codexCandidates';
import { codexTooltip } from './codexTooltip';

declare module '@tiptap/core' {
  interface Commands<ReturnType> {
    codexNameHighlight: {
      setCodexHighlights: (entries: readonly CodexEntryLike[]) => ReturnType;
    };
  }
  interface Storage {
    codexNameHighlight: CodexHighlightStorage;
  }
}

export interface CodexHighlightStorage {
  candidates: CodexHighlightCandidate[];
}

export const codexHighlightPluginKey = new PluginKey<HighlightState>('codexNameHighlight');

// Typographic quotes and apostrophes are included: novels use them everywhere.
const BOUNDARY = new Set([...' \t\n\r\u00a0.,!?;:-–—()[]{}"\'«»’‘“”']);

function isBoundary(char: string | undefined): boolean {
  return char === undefined || BOUNDARY.has(char) || /\s/u.test(char);
}

/**
 * A textblock's text, each inline node that is not text standing as one
 * space. Read once per keystroke for the block typed in, so it copies no
 * more than the text itself: a position is worked out only for a match.
 */
interface BlockText {
  text: string;
  /** The block's first content position. */
  start: number;
  /** Where in `text` each inline node that is not text stands, and its size in the document. */
  others: Array<{ at: number; size: number }>;
}

function blockText(block: PmNode, blockPos: number): BlockText {
  let text = '';
  const others: BlockText['others'] = [];
  block.forEach((child) => {
    if (child.isText && child.text) {
      text += child.text;
    } else {
      others.push({ at: text.length, size: child.nodeSize });
      text += ' ';
    }
  });
  return { text, start: blockPos + 1, others };
}

/** The document position of the character at `index` of the block's text; null where a node that is not text stands. */
function positionAt({ start, others }: BlockText, index: number): number | null {
  let shift = 0;
  for (const other of others) {
    if (other.at > index) break;
    if (other.at === index) return null;
    shift += other.size - 1;
  }
  return start + index + shift;
}

function trace(where: string, detail: unknown): void {
  const g = globalThis as { __QS_CODEX_HL_TRACE?: boolean; __QS_CODEX_HL_DEBUG?: unknown[] };
  if (g.__QS_CODEX_HL_TRACE !== true) return;
  const list = (g.__QS_CODEX_HL_DEBUG ??= []);
  list.push({ t: Date.now(), where, detail });
  if (list.length > 200) list.splice(0, list.length - 200);
}

// One set of attributes per candidate, shared by all its decorations.
const candidateAttrs = new WeakMap<CodexHighlightCandidate, { needle: string; attrs: Record<string, string> }>();

function candidateLook(candidate: CodexHighlightCandidate): { needle: string; attrs: Record<string, string> } {
  let look = candidateAttrs.get(candidate);
  if (!look) {
    look = {
      needle: candidate.name.toLowerCase(),
      attrs: { class: 'codex-mark', 'data-codex': candidate.id, 'data-tooltip': codexTooltip(candidate.label, candidate.description) },
    };
    candidateAttrs.set(candidate, look);
  }
  return look;
}

/** The decorations of one textblock at `pos`: every candidate occurrence, longest names first, no overlaps. */
function blockDecorations(block: PmNode, pos: number, candidates: readonly CodexHighlightCandidate[], out: Decoration[]): void {
  const read = blockText(block, pos);
  const { text } = read;
  const lower = text.toLowerCase();
  let taken: Uint8Array | null = null;
  for (const candidate of candidates) {
    const { needle, attrs } = candidateLook(candidate);
    let from = 0;
    while (from <= lower.length - needle.length) {
      const at = lower.indexOf(needle, from);
      if (at < 0) break;
      const end = at + needle.length;
      from = end;
      if (!isBoundary(text[at - 1]) || !isBoundary(text[end])) continue;
      if (taken?.subarray(at, end).some(Boolean)) continue;
      const first = positionAt(read, at);
      const last = positionAt(read, end - 1);
      if (first == null || last == null) continue;
      taken ??= new Uint8Array(text.length);
      taken.fill(1, at, end);
      out.push(Decoration.inline(first, last + 1, attrs));
    }
  }
}

/** Decorations for every candidate occurrence in the document. */
export function codexDecorations(doc: PmNode, candidates: readonly CodexHighlightCandidate[]): Decoration[] {
  const decorations: Decoration[] = [];
  if (!candidates.length) return decorations;
  doc.descendants((node, pos) => {
    if (!node.isTextblock) return true;
    blockDecorations(node, pos, candidates, decorations);
    return false;
  });
  trace('decorations', { count: decorations.length });
  return decorations;
}

interface HighlightState {
  version: number;
  candidates: readonly CodexHighlightCandidate[];
  set: DecorationSet;
}

/**
 * After a change of the text alone: the previous decorations mapped through
 * it, and only the textblocks the change wrote into scanned again. Matches
 * never cross a textblock, so the rest of the document keeps its result.
 */
function rescanChanged(previous: DecorationSet, tr: Transaction, candidates: readonly CodexHighlightCandidate[]): DecorationSet {
  let set = previous.map(tr.mapping, tr.doc);
  if (!candidates.length) return set;
  const doc = tr.doc;
  const scanned = new Set<number>();
  const stale: Decoration[] = [];
  const fresh: Decoration[] = [];
  for (const { from, to } of changedRanges(tr)) {
    doc.nodesBetween(from, to, (node, pos) => {
      if (!node.isTextblock) return true;
      if (scanned.has(pos)) return false;
      scanned.add(pos);
      stale.push(...set.find(pos, pos + node.nodeSize));
      blockDecorations(node, pos, candidates, fresh);
      return false;
    });
  }
  if (stale.length) set = set.remove(stale);
  if (fresh.length) set = set.add(doc, fresh);
  trace('rescan', { blocks: scanned.size, count: fresh.length });
  return set;
}

/** Names of codex entries shown in the text as links, never stored in the document. */
export const CodexNameHighlight = Extension.create<Record<string, never>, CodexHighlightStorage>({
  name: 'codexNameHighlight',

  addStorage() {
    return { candidates: [] };
  },

  addCommands() {
    return {
      setCodexHighlights:
        (entries) =>
        ({ tr, dispatch }) => {
          const candidates = buildCodexCandidates(entries);
          if (!candidates.length) return false;
          this.storage.candidates = candidates;
          if (dispatch) {
            const version = (codexHighlightPluginKey.getState(this.editor.state)?.version ?? 0) + 1;
            tr.setMeta(codexHighlightPluginKey, version).setMeta('addToHistory', false);
          }
          trace('setCodexHighlights', { candidates: candidates.length });
          return true;
        },
    };
  },

  addProseMirrorPlugins() {
    const storage = this.storage;
    const full = (doc: PmNode, version: number): HighlightState => {
      const candidates = storage.candidates;
      return { version, candidates, set: DecorationSet.create(doc, codexDecorations(doc, candidates)) };
    };
    return [
      new Plugin<HighlightState>({
        key: codexHighlightPluginKey,
        state: {
          init: (_config, state) => full(state.doc, 0),
          apply: (tr, previous) => {
            const version = (tr.getMeta(codexHighlightPluginKey) as number | undefined) ?? previous.version;
            if (version !== previous.version || storage.candidates !== previous.candidates) return full(tr.doc, version);
            if (!tr.docChanged) return previous;
            return { ...previous, set: rescanChanged(previous.set, tr, previous.candidates) };
          },
        },
        props: {
          decorations: (state) => codexHighlightPluginKey.getState(state)?.set ?? DecorationSet.empty,
        },
      }),
    ];
  },
});
