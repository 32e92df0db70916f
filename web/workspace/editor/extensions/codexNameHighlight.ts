import { Extension } from '@tiptap/core';
import type { Node as PmNode } from '@tiptap/pm/model';
import { Plugin, PluginKey } from '@tiptap/pm/state';
import { Decoration, DecorationSet } from '@tiptap/pm/view';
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

export const codexHighlightPluginKey = new PluginKey<number>('codexNameHighlight');

// Typographic quotes and apostrophes are included: novels use them everywhere.
const BOUNDARY = new Set([...' \t\n\r\u00a0.,!?;:-–—()[]{}"\'«»’‘“”']);

function isBoundary(char: string | undefined): boolean {
  return char === undefined || BOUNDARY.has(char) || /\s/u.test(char);
}

interface BlockText {
  text: string;
  positions: Array<number | null>;
}

function blockText(block: PmNode, blockPos: number): BlockText {
  let text = '';
  const positions: Array<number | null> = [];
  block.forEach((child, offset) => {
    const start = blockPos + 1 + offset;
    if (child.isText && child.text) {
      for (let i = 0; i < child.text.length; i += 1) positions.push(start + i);
      text += child.text;
    } else {
      positions.push(null);
      text += ' ';
    }
  });
  return { text, positions };
}

function trace(where: string, detail: unknown): void {
  const g = globalThis as { __QS_CODEX_HL_TRACE?: boolean; __QS_CODEX_HL_DEBUG?: unknown[] };
  if (g.__QS_CODEX_HL_TRACE !== true) return;
  const list = (g.__QS_CODEX_HL_DEBUG ??= []);
  list.push({ t: Date.now(), where, detail });
  if (list.length > 200) list.splice(0, list.length - 200);
}

/** Decorations for every candidate occurrence, longest names first, no overlaps. */
export function codexDecorations(doc: PmNode, candidates: readonly CodexHighlightCandidate[]): Decoration[] {
  const decorations: Decoration[] = [];
  if (!candidates.length) return decorations;
  doc.descendants((node, pos) => {
    if (!node.isTextblock) return true;
    const { text, positions } = blockText(node, pos);
    const lower = text.toLowerCase();
    const taken = new Uint8Array(text.length);
    for (const candidate of candidates) {
      const needle = candidate.name.toLowerCase();
      let from = 0;
      while (from <= lower.length - needle.length) {
        const at = lower.indexOf(needle, from);
        if (at < 0) break;
        const end = at + needle.length;
        from = end;
        if (!isBoundary(text[at - 1]) || !isBoundary(text[end])) continue;
        if (taken.subarray(at, end).some(Boolean)) continue;
        const first = positions[at];
        const last = positions[end - 1];
        if (first == null || last == null) continue;
        taken.fill(1, at, end);
        decorations.push(
          Decoration.inline(first, last + 1, {
            class: 'codex-mark',
            'data-codex': candidate.id,
            'data-tooltip': codexTooltip(candidate.label, candidate.description),
          }),
        );
      }
    }
    return false;
  });
  trace('decorations', { count: decorations.length });
  return decorations;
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
            const version = (codexHighlightPluginKey.getState(this.editor.state) ?? 0) + 1;
            tr.setMeta(codexHighlightPluginKey, version).setMeta('addToHistory', false);
          }
          trace('setCodexHighlights', { candidates: candidates.length });
          return true;
        },
    };
  },

  addProseMirrorPlugins() {
    const storage = this.storage;
    let cache: { doc: PmNode; version: number; candidates: CodexHighlightCandidate[]; set: DecorationSet } | null = null;
    return [
      new Plugin<number>({
        key: codexHighlightPluginKey,
        state: {
          init: () => 0,
          apply: (tr, version) => (tr.getMeta(codexHighlightPluginKey) as number | undefined) ?? version,
        },
        props: {
          decorations(state) {
            const version = codexHighlightPluginKey.getState(state) ?? 0;
            const candidates = storage.candidates;
            if (cache && cache.doc === state.doc && cache.version === version && cache.candidates === candidates) {
              return cache.set;
            }
            const set = DecorationSet.create(state.doc, codexDecorations(state.doc, candidates));
            cache = { doc: state.doc, version, candidates, set };
            return set;
          },
        },
      }),
    ];
  },
});
