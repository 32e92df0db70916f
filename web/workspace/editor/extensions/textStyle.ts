// The text style mark and its inline attributes, all carried by one `span`:
// colour, font family and the program's font size (`fontSize`, "18px").
export { Color, FontFamily, FontSize, TextStyle } from '@tiptap/extension-text-style';
