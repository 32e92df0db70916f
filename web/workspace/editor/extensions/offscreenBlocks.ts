// In a long scene, the blocks far from the viewport are neither laid out nor
// painted (`content-visibility: auto` in editor.css), so showing the editor
// again, opening a scene or typing lays out what is on screen, not the whole
// scene. A skipped block takes the size it last had when it was laid out;
// one never laid out would take a guess, and the text would jump as it came
// into view (this engine keeps no scroll anchor). So each block is laid out
// once, a few per frame, soon after it appears, and all of them again once
// the text's width or font changes. A short scene is laid out whole, as it
// costs little: it is skipped from SKIP_FROM_BLOCKS on, by which time each
// of its blocks has been laid out and has a size to keep.
// A long structure tree keeps its chapters' sizes the same way (watchChildSizes).
import { Extension } from '@tiptap/core';
import { Plugin, PluginKey, type EditorState } from '@tiptap/pm/state';
import { afterNextPaint } from '../../../platform/afterNextPaint';

/** The attribute that marks an editor whose blocks keep their sizes, and names it for its own style rule. */
export const OFFSCREEN_BLOCKS_ATTRIBUTE = 'data-offscreen-blocks';
/** The attribute that lets the editor skip the blocks far from the viewport. */
export const SKIP_OFFSCREEN_ATTRIBUTE = 'data-skip-offscreen';
/** The blocks a scene has before its blocks off screen are skipped. */
export const SKIP_FROM_BLOCKS = 60;

/** Blocks laid out per frame while their sizes are taken: a few milliseconds of layout each. */
export const BLOCKS_PER_FRAME = 24;
/** Quiet time after the last change of the text before new blocks are laid out. */
export const AFTER_CHANGES_MS = 1000;
/** Quiet time after the width or the font last changed (a panel being dragged) before all blocks are laid out again. */
export const AFTER_RESIZE_MS = 300;

export interface RecorderClock {
  afterNextPaint: (run: () => void) => () => void;
  after: (ms: number, run: () => void) => () => void;
}

const browserClock: RecorderClock = {
  afterNextPaint,
  after: (ms, run) => {
    const timer = setTimeout(run, ms);
    return () => clearTimeout(timer);
  },
};

/** The CSS that keeps the listed children of `scope` laid out whether on screen or not. */
export function laidOutRule(scope: string, indices: readonly number[]): string {
  if (indices.length === 0) return '';
  return `${indices.map((index) => `${scope} > :nth-child(${index + 1})`).join(',\n')} { content-visibility: visible; }`;
}

/**
 * Takes the sizes of `root`'s children by keeping a few of them laid out at a
 * time through one style rule (`setRule`): the blocks' own elements belong to
 * the editor and are never touched.
 */
export class BlockSizeRecorder {
  private recorded = new WeakSet<Element>();
  private cancelStep: (() => void) | null = null;
  private cancelWait: (() => void) | null = null;
  private layoutKey: string | null = null;

  constructor(
    private readonly root: Element,
    /** The value of the root's marking attribute, which the rule is scoped to. */
    private readonly id: string,
    private readonly setRule: (css: string) => void,
    private readonly clock: RecorderClock = browserClock,
  ) {}

  /** Lays out the blocks not laid out yet, once the text has been quiet for `wait` ms (0: after the next paint). */
  takeNewSizes(wait = AFTER_CHANGES_MS): void {
    this.cancelWait?.();
    this.cancelWait = null;
    if (wait <= 0) {
      this.queueStep();
      return;
    }
    this.cancelWait = this.clock.after(wait, () => {
      this.cancelWait = null;
      this.queueStep();
    });
  }

  /** The text's width or font (`key`) as now laid out: when it changed, every block's size is taken again. */
  layoutChanged(key: string): void {
    if (key === this.layoutKey) return;
    const first = this.layoutKey === null;
    this.layoutKey = key;
    if (first) return;
    this.recorded = new WeakSet();
    this.takeNewSizes(AFTER_RESIZE_MS);
  }

  destroy(): void {
    this.cancelWait?.();
    this.cancelStep?.();
    this.cancelWait = null;
    this.cancelStep = null;
    this.setRule('');
  }

  private queueStep(): void {
    if (this.cancelStep) return;
    this.cancelStep = this.clock.afterNextPaint(() => {
      this.cancelStep = null;
      this.step();
    });
  }

  /** Keeps the next few unrecorded blocks laid out for a frame; the frame records their sizes. */
  private step(): void {
    const blocks = this.root.children;
    const indices: number[] = [];
    for (let index = 0; index < blocks.length && indices.length < BLOCKS_PER_FRAME; index += 1) {
      if (!this.recorded.has(blocks[index])) indices.push(index);
    }
    for (const index of indices) this.recorded.add(blocks[index]);
    this.setRule(indices.length ? laidOutRule(`[${OFFSCREEN_BLOCKS_ATTRIBUTE}="${this.id}"]`, indices) : '');
    if (indices.length) this.queueStep();
  }
}

/** What the text's line breaking depends on, besides its content. */
function layoutKeyOf(element: Element, width: number): string {
  const style = getComputedStyle(element);
  return `${Math.round(width)}|${style.fontSize}|${style.lineHeight}|${style.fontFamily}|${style.letterSpacing}`;
}

export interface ChildSizes {
  /** The children changed; `wasSkipping`: whether they were skipped before the change. */
  childrenChanged(wasSkipping: boolean): void;
  destroy(): void;
}

/**
 * Keeps the sizes of `root`'s children while `skips()` lets the ones far from
 * the viewport be skipped: its own style rule, scoped to the root's marking
 * attribute (`id`), and its sizes taken again when the width or the font changes.
 */
export function watchChildSizes(root: HTMLElement, id: string, skips: () => boolean): ChildSizes {
  const document = root.ownerDocument;
  const style = document.createElement('style');
  style.setAttribute('data-owner', 'offscreen-blocks');
  document.head.append(style);
  const recorder = new BlockSizeRecorder(root, id, (css) => {
    if (style.textContent !== css) style.textContent = css;
  });
  const observer =
    typeof ResizeObserver === 'function'
      ? new ResizeObserver((entries) => {
          const entry = entries[entries.length - 1];
          // Children laid out whole are laid out at the new width anyway; only skipped ones need their sizes taken again.
          if (entry && entry.contentRect.width > 0 && skips()) recorder.layoutChanged(layoutKeyOf(root, entry.contentRect.width));
        })
      : null;
  observer?.observe(root);
  // Children laid out whole each keep their size without help.
  if (skips()) recorder.takeNewSizes(0);
  return {
    childrenChanged(wasSkipping) {
      if (skips()) recorder.takeNewSizes(wasSkipping ? AFTER_CHANGES_MS : 0);
    },
    destroy() {
      observer?.disconnect();
      recorder.destroy();
      style.remove();
    },
  };
}

function skipsOffscreen(state: EditorState): boolean {
  return state.doc.childCount >= SKIP_FROM_BLOCKS;
}

let nextEditorId = 1;
const offscreenBlocksKey = new PluginKey('offscreenBlocks');

export const OffscreenBlocks = Extension.create({
  name: 'offscreenBlocks',

  addProseMirrorPlugins() {
    const id = String(nextEditorId++);
    return [
      new Plugin({
        key: offscreenBlocksKey,
        props: {
          attributes: (state): Record<string, string> =>
            skipsOffscreen(state) ? { [OFFSCREEN_BLOCKS_ATTRIBUTE]: id, [SKIP_OFFSCREEN_ATTRIBUTE]: 'true' } : { [OFFSCREEN_BLOCKS_ATTRIBUTE]: id },
        },
        view(view) {
          const sizes = watchChildSizes(view.dom, id, () => skipsOffscreen(view.state));
          return {
            update(current, previous) {
              if (current.state.doc !== previous.doc) sizes.childrenChanged(skipsOffscreen(previous));
            },
            destroy: () => sizes.destroy(),
          };
        },
      }),
    ];
  },
});
