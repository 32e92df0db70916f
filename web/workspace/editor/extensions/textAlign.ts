import { TextAlign as TextAlignPackage } from '@tiptap/extension-text-align';

export const TEXT_ALIGNMENTS = ['left', 'center', 'right', 'justify'] as const;
export type TextAlignment = (typeof TEXT_ALIGNMENTS)[number];

/** `textAlign` on paragraphs and headings; absent or null is the theme's default. */
export const TextAlign = TextAlignPackage.configure({
  types: ['heading', 'paragraph'],
  alignments: [...TEXT_ALIGNMENTS],
  defaultAlignment: null,
});
