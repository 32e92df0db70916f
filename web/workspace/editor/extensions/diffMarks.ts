import { Mark } from '@tiptap/core';

// Only the history diff view uses these; they are never part of stored text.
export const DiffIns = Mark.create({
  name: 'diffIns',
  parseHTML: () => [{ tag: 'ins.diff-ins' }],
  renderHTML: () => ['ins', { class: 'diff-ins' }, 0],
});

export const DiffDel = Mark.create({
  name: 'diffDel',
  parseHTML: () => [{ tag: 'del.diff-del' }],
  renderHTML: () => ['del', { class: 'diff-del' }, 0],
});
