import { Mark, mergeAttributes } from '@tiptap/core';
import { codexTooltip } from './codexTooltip';

/** The explicit link from text to a codex entry, made by the add-to-codex flow. */
export const CodexMark = Mark.create({
  name: 'codex',

  addAttributes() {
    return {
      id: { default: null, parseHTML: (el) => el.getAttribute('data-codex'), renderHTML: () => ({}) },
      label: { default: null, parseHTML: () => null, renderHTML: () => ({}) },
      description: { default: null, parseHTML: () => null, renderHTML: () => ({}) },
    };
  },

  parseHTML() {
    return [
      {
        tag: 'span[data-codex]',
        getAttrs: (el) => {
          const tooltip = el.getAttribute('data-tooltip') ?? '';
          const [label, ...rest] = tooltip.split(' — ');
          return {
            id: el.getAttribute('data-codex'),
            label: label || null,
            description: rest.length ? rest.join(' — ') : null,
          };
        },
      },
    ];
  },

  renderHTML({ mark, HTMLAttributes }) {
    const extraClass = typeof HTMLAttributes.class === 'string' ? ` ${HTMLAttributes.class}` : '';
    return [
      'span',
      mergeAttributes(HTMLAttributes, {
        'data-codex': mark.attrs.id ?? '',
        'data-tooltip': codexTooltip(mark.attrs.label, mark.attrs.description),
        class: `codex-mark${extraClass}`.trim(),
      }),
      0,
    ];
  },
});
