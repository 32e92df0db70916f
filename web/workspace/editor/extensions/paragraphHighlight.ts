import { Extension } from '@tiptap/core';
import { Plugin, PluginKey } from '@tiptap/pm/state';
import { Decoration, DecorationSet } from '@tiptap/pm/view';
import { paragraphCrdtKeyAt } from './paragraphCrdtKey';
import { safeCssColor } from './safeCssColor';

export interface ParagraphHighlight {
  color: string;
  userId: string;
}

export type ParagraphHighlightMap = Readonly<Record<string, ParagraphHighlight>>;

declare module '@tiptap/core' {
  interface Commands<ReturnType> {
    paragraphHighlight: {
      /** Map from paragraph key (pid, or CRDT key) to the highlight shown on it. */
      setParagraphHighlights: (highlights: ParagraphHighlightMap) => ReturnType;
    };
  }
}

export const paragraphHighlightPluginKey = new PluginKey<ParagraphHighlightMap>('paragraphHighlight');

/** Paragraphs others are working in, keyed by pid or CRDT key; nothing is stored. */
export const ParagraphHighlightExtension = Extension.create({
  name: 'paragraphHighlight',

  addCommands() {
    return {
      setParagraphHighlights:
        (highlights) =>
        ({ tr, dispatch }) => {
          if (dispatch) tr.setMeta(paragraphHighlightPluginKey, highlights).setMeta('addToHistory', false);
          return true;
        },
    };
  },

  addProseMirrorPlugins() {
    return [
      new Plugin<ParagraphHighlightMap>({
        key: paragraphHighlightPluginKey,
        state: {
          init: () => ({}),
          apply: (tr, map) => (tr.getMeta(paragraphHighlightPluginKey) as ParagraphHighlightMap | undefined) ?? map,
        },
        props: {
          decorations(state) {
            const map = paragraphHighlightPluginKey.getState(state) ?? {};
            if (!Object.keys(map).length) return DecorationSet.empty;
            const decorations: Decoration[] = [];
            state.doc.descendants((node, pos) => {
              if (node.type.name !== 'paragraph') return true;
              const pid = node.attrs.pid as string | null;
              let hit = pid ? map[pid] : undefined;
              if (!hit) {
                const key = paragraphCrdtKeyAt(state, pos);
                if (key) hit = map[key];
              }
              const color = safeCssColor(hit?.color);
              if (hit && color) {
                decorations.push(
                  Decoration.node(pos, pos + node.nodeSize, {
                    style: `background-color: color-mix(in srgb, ${color} 10%, transparent); border-left: 2px solid ${color};`,
                    'data-presence-user': hit.userId,
                  }),
                );
              }
              return false;
            });
            return DecorationSet.create(state.doc, decorations);
          },
        },
      }),
    ];
  },
});
