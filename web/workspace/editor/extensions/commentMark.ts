import { Mark, mergeAttributes } from '@tiptap/core';
import { safeCssColor } from './safeCssColor';

// Colours of the built-in comment categories, used when a mark names a
// category but carries no colour of its own.
const BUILT_IN_CATEGORY_COLORS: Readonly<Record<string, string>> = {
  plot: '#E8A33D',
  style: '#6BAED6',
  factcheck: '#E55934',
  dialogue: '#8FBF73',
  continuity: '#B084CC',
};

export function commentMarkColor(color: unknown, category: unknown): string | null {
  const own = safeCssColor(color);
  if (own) return own;
  if (typeof category === 'string' && category in BUILT_IN_CATEGORY_COLORS) return BUILT_IN_CATEGORY_COLORS[category];
  return null;
}

/** Anchor of a comment thread; overlaps other comments and marks, never grows at its edges. */
export const CommentMark = Mark.create({
  name: 'comment',
  inclusive: false,
  excludes: '',

  addAttributes() {
    return {
      id: { default: null, parseHTML: (el) => el.getAttribute('data-comment'), renderHTML: () => ({}) },
      category: { default: null, parseHTML: (el) => el.getAttribute('data-category'), renderHTML: () => ({}) },
      color: { default: null, parseHTML: (el) => el.getAttribute('data-color'), renderHTML: () => ({}) },
    };
  },

  parseHTML() {
    return [{ tag: 'span[data-comment]' }];
  },

  renderHTML({ mark, HTMLAttributes }) {
    const attrs: Record<string, string> = { class: 'comment-mark', 'data-comment': String(mark.attrs.id ?? '') };
    if (mark.attrs.category) attrs['data-category'] = String(mark.attrs.category);
    if (mark.attrs.color) attrs['data-color'] = String(mark.attrs.color);
    const color = commentMarkColor(mark.attrs.color, mark.attrs.category);
    if (color) attrs.style = `border-bottom-color: ${color}`;
    return ['span', mergeAttributes(HTMLAttributes, attrs), 0];
  },
});
