import { Extension } from '@tiptap/core';
import { Fragment, Slice, type Mark as PmMark, type Node as PmNode } from '@tiptap/pm/model';
import { Plugin, PluginKey } from '@tiptap/pm/state';
import DOMPurify from 'dompurify';
import { safeLinkHref } from '../core/safeLink';

export interface PasteGuardOptions {
  /** Opens a checked http, https or mailto link outside the web view (Ctrl/Cmd+click, or any click when read-only). */
  openLink: ((href: string) => void) | null;
}

export const pasteGuardPluginKey = new PluginKey('pasteGuard');

// Marks that point into the project's own data. Taken from a paste they
// would forge links and comment anchors, so only the ones this window itself
// copied out of an editor survive.
const ANCHOR_MARKS = new Set(['codex', 'comment']);

const copiedAnchors = new Set<string>();

function anchorKey(mark: PmMark): string {
  return `${mark.type.name}:${String(mark.attrs.id ?? '')}`;
}

function rememberCopiedAnchors(slice: Slice): void {
  copiedAnchors.clear();
  slice.content.descendants((node) => {
    for (const mark of node.marks) if (ANCHOR_MARKS.has(mark.type.name)) copiedAnchors.add(anchorKey(mark));
    return true;
  });
}

function keepMark(mark: PmMark): boolean {
  if (ANCHOR_MARKS.has(mark.type.name)) return copiedAnchors.has(anchorKey(mark));
  if (mark.type.name === 'link') return safeLinkHref(mark.attrs.href as string) !== null;
  return true;
}

function cleanNode(node: PmNode): PmNode {
  if (node.isText) {
    const marks = node.marks.filter(keepMark);
    return marks.length === node.marks.length ? node : node.mark(marks);
  }
  if (!node.content.size) return node;
  const children: PmNode[] = [];
  node.content.forEach((child) => children.push(cleanNode(child)));
  return node.copy(Fragment.fromArray(children));
}

/** A pasted or dropped slice without forged anchors and without unsafe links. */
export function cleanPastedSlice(slice: Slice): Slice {
  const children: PmNode[] = [];
  slice.content.forEach((child) => children.push(cleanNode(child)));
  return new Slice(Fragment.fromArray(children), slice.openStart, slice.openEnd);
}

/** Pasted HTML with scripts, handlers, frames and styles sheets removed before ProseMirror reads it. */
export function sanitizePastedHtml(html: string): string {
  return DOMPurify.sanitize(html, {
    FORBID_TAGS: ['style', 'script', 'iframe', 'object', 'embed', 'form', 'input', 'button', 'svg', 'math'],
    ALLOW_DATA_ATTR: true,
  });
}

/** Test seam: forget what this window copied. */
export function forgetCopiedAnchors(): void {
  copiedAnchors.clear();
}

export const PasteGuard = Extension.create<PasteGuardOptions>({
  name: 'pasteGuard',

  addOptions() {
    return { openLink: null };
  },

  addProseMirrorPlugins() {
    const options = this.options;
    return [
      new Plugin({
        key: pasteGuardPluginKey,
        props: {
          transformCopied(slice) {
            rememberCopiedAnchors(slice);
            return slice;
          },
          // Programmatic pastes and drops reach these even on a read-only view.
          handlePaste: (view) => !view.editable,
          handleDrop: (view) => !view.editable,
          transformPastedHTML: (html) => sanitizePastedHtml(html),
          transformPasted: (slice) => cleanPastedSlice(slice),
          handleDOMEvents: {
            // A link inside the editor never navigates the web view: that
            // would unload the program with unsaved text.
            click(view, event) {
              const target = event.target as Element | null;
              const anchor = target?.closest?.('a[href]');
              if (!anchor || !view.dom.contains(anchor)) return false;
              event.preventDefault();
              const href = safeLinkHref(anchor.getAttribute('href'));
              if (href && options.openLink && (event.ctrlKey || event.metaKey || !view.editable)) options.openLink(href);
              return true;
            },
            auxclick(_view, event) {
              if ((event.target as Element | null)?.closest?.('a[href]')) event.preventDefault();
              return false;
            },
          },
        },
      }),
    ];
  },
});
