import { Extension } from '@tiptap/core';
import { textStyleAttribute } from './textStyle';

declare module '@tiptap/core' {
  interface Commands<ReturnType> {
    fontSize: {
      /** Inline font size such as "18px". */
      setFontSize: (size: string) => ReturnType;
      unsetFontSize: () => ReturnType;
    };
  }
}

export const FontSize = Extension.create({
  name: 'fontSize',
  addGlobalAttributes() {
    return [textStyleAttribute('fontSize', 'font-size')];
  },
  addCommands() {
    return {
      setFontSize:
        (fontSize) =>
        ({ chain }) =>
          chain().setMark('textStyle', { fontSize }).run(),
      unsetFontSize:
        () =>
        ({ chain }) =>
          chain().setMark('textStyle', { fontSize: null }).removeEmptyTextStyle().run(),
    };
  },
});
