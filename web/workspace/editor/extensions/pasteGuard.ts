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

/** Gives a pasted copy of a comment its own id (and record); null leaves the copy uncommented. */
export type PastedCommentHandler = (copiedId: string) => string | null;
let pastedCommentHandler: PastedCommentHandler | null = null;

/** The comments feature says how a pasted comment is copied; without it pasted comment marks are dropped. */
export function setPastedCommentHandler(handler: PastedCommentHandler | null): void {
  pastedCommentHandler = handler;
}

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

/**
 * A comment mark copied in this window comes back with a new id: two marks
 * of one id would make every jump and accept act on whichever came first.
 * One paste maps one old id to one new id.
 */
function renewComment(mark: PmMark, renamed: Map<string, string | null>, copyComments: boolean): PmMark | null {
  if (mark.type.name !== 'comment') return mark;
  const oldId = String(mark.attrs.id ?? '');
  if (!renamed.has(oldId)) renamed.set(oldId, copyComments ? (pastedCommentHandler?.(oldId) ?? null) : null);
  const newId = renamed.get(oldId);
  return newId ? mark.type.create({ ...mark.attrs, id: newId }) : null;
}

function cleanNode(node: PmNode, renamed: Map<string, string | null>, copyComments: boolean): PmNode {
  if (node.isText) {
    const kept = node.marks.filter(keepMark);
    const marks = kept.map((mark) => renewComment(mark, renamed, copyComments)).filter((mark): mark is PmMark => mark !== null);
    return marks.length === node.marks.length && marks.every((mark, i) => mark === node.marks[i]) ? node : node.mark(marks);
  }
  if (!node.content.size) return node;
  const children: PmNode[] = [];
  node.content.forEach((child) => children.push(cleanNode(child, renamed, copyComments)));
  return node.copy(Fragment.fromArray(children));
}

/**
 * A pasted or dropped slice without forged anchors, without unsafe links and
 * with copied comments renewed. A paste that will be refused (a read-only
 * view) copies no comment: it would be left with no text of its own.
 */
export function cleanPastedSlice(slice: Slice, copyComments = true): Slice {
  const renamed = new Map<string, string | null>();
  const children: PmNode[] = [];
  slice.content.forEach((child) => children.push(cleanNode(child, renamed, copyComments)));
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
          transformPasted: (slice, view) => cleanPastedSlice(slice, view.editable),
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
