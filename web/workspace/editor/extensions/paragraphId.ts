import { Extension } from '@tiptap/core';
import type { Node as PmNode } from '@tiptap/pm/model';
import { Plugin, PluginKey, type Transaction } from '@tiptap/pm/state';
import { AddMarkStep, Mapping, RemoveMarkStep, ReplaceStep, type Step } from '@tiptap/pm/transform';
import { ySyncPluginKey } from 'y-prosemirror';
import { randomPid } from '../core/randomPid';
import { PID_NODE_TYPES } from '../core/sceneDocument';

export const paragraphIdPluginKey = new PluginKey('paragraphId');

function fromCrdtBinding(tr: Transaction): boolean {
  const meta = tr.getMeta(ySyncPluginKey) as { isChangeOrigin?: boolean } | undefined;
  return !!meta?.isChangeOrigin;
}

const OWN_CHANGE = 'paragraphId:assigned';

/**
 * True when the step cannot add, remove or copy a block: a mark change, or
 * inline content written inside one textblock (typing, deleting within a
 * paragraph). Such changes leave every pid as it was.
 */
function keepsBlocks(step: Step, before: PmNode): boolean {
  if (step instanceof AddMarkStep || step instanceof RemoveMarkStep) return true;
  if (!(step instanceof ReplaceStep)) return false;
  const { from, to, slice } = step as unknown as { from: number; to: number; slice: { content: PmNode['content'] } };
  let inline = true;
  slice.content.forEach((node) => {
    if (!node.isInline) inline = false;
  });
  if (!inline) return false;
  const start = before.resolve(from);
  return start.parent.isTextblock && start.sameParent(before.resolve(to));
}

/** Whether the transactions may have left a block without a pid, or with another block's. */
function mayChangeBlocks(transactions: readonly Transaction[]): boolean {
  return transactions.some(
    (tr) => tr.docChanged && !fromCrdtBinding(tr) && !tr.getMeta(OWN_CHANGE) && tr.steps.some((step, i) => !keepsBlocks(step, tr.docs[i])),
  );
}

/** Where each block of the old document stands after the changes (deleted blocks drop out). */
function pidHoldersAfter(oldDoc: PmNode, transactions: readonly Transaction[]): Map<string, number> {
  const mapping = new Mapping();
  for (const tr of transactions) mapping.appendMapping(tr.mapping);
  const holders = new Map<string, number>();
  oldDoc.descendants((node, pos) => {
    if (!PID_NODE_TYPES.has(node.type.name)) return true;
    const pid = node.attrs.pid as string | null;
    if (pid && !holders.has(pid)) {
      const mapped = mapping.mapResult(pos, 1);
      if (!mapped.deleted) holders.set(pid, mapped.pos);
    }
    return false;
  });
  return holders;
}

/**
 * `pid` on every paragraph and heading. After each group of document changes
 * a block without a pid, or with a pid already seen earlier in the document,
 * gets a new random one; so a split keeps the pid in its first half and a
 * pasted copy is re-pidded. Changes arriving through the CRDT binding are
 * another writer's blocks and are left as they came.
 */
export const ParagraphId = Extension.create({
  name: 'paragraphId',

  addGlobalAttributes() {
    return [
      {
        types: [...PID_NODE_TYPES],
        attributes: {
          pid: {
            default: null,
            // A split or a new block must not inherit the pid of the block it came from.
            keepOnSplit: false,
            parseHTML: (element: HTMLElement) => element.getAttribute('data-pid'),
            renderHTML: (attributes: Record<string, unknown>) =>
              attributes.pid ? { 'data-pid': String(attributes.pid) } : {},
          },
        },
      },
    ];
  },

  addProseMirrorPlugins() {
    return [
      new Plugin({
        key: paragraphIdPluginKey,
        appendTransaction(transactions, oldState, newState) {
          const changing = transactions.filter((tr) => tr.docChanged);
          if (!changing.length || changing.every(fromCrdtBinding)) return null;
          // Typing within a paragraph: nothing to walk, whatever the scene's length.
          if (!mayChangeBlocks(changing)) return null;
          const holders = pidHoldersAfter(oldState.doc, transactions);
          const blocks: Array<{ pos: number; pid: string | null }> = [];
          newState.doc.descendants((node, pos) => {
            if (!PID_NODE_TYPES.has(node.type.name)) return true;
            blocks.push({ pos, pid: (node.attrs.pid as string | null) || null });
            return false;
          });
          // The block that held a pid before the change keeps it, even when a
          // pasted copy now stands in front of it.
          const seen = new Set<string>();
          const keepers = new Set<number>();
          for (const block of blocks) {
            if (block.pid && holders.get(block.pid) === block.pos && !seen.has(block.pid)) {
              seen.add(block.pid);
              keepers.add(block.pos);
            }
          }
          let tr: Transaction | null = null;
          for (const block of blocks) {
            if (keepers.has(block.pos)) continue;
            if (block.pid && !seen.has(block.pid)) {
              seen.add(block.pid);
              continue;
            }
            let fresh = randomPid();
            while (seen.has(fresh)) fresh = randomPid();
            seen.add(fresh);
            tr = (tr ?? newState.tr).setNodeAttribute(block.pos, 'pid', fresh);
          }
          if (!tr) return null;
          const out = tr as Transaction;
          out.setMeta('addToHistory', false).setMeta(OWN_CHANGE, true);
          return out;
        },
      }),
    ];
  },
});
