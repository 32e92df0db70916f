import { Extension, Mark, mergeAttributes } from '@tiptap/core';

declare module '@tiptap/core' {
  interface Commands<ReturnType> {
    textStyle: {
      /** Drops text style marks that no longer carry any attribute. */
      removeEmptyTextStyle: () => ReturnType;
    };
    color: {
      setColor: (color: string) => ReturnType;
      unsetColor: () => ReturnType;
    };
    fontFamily: {
      setFontFamily: (fontFamily: string) => ReturnType;
      unsetFontFamily: () => ReturnType;
    };
  }
}

/** The carrier mark of inline colour, font family and font size (`span` with a style). */
export const TextStyle = Mark.create({
  name: 'textStyle',
  priority: 101,

  parseHTML() {
    return [{ tag: 'span', consuming: false, getAttrs: (element) => (element.hasAttribute('style') ? {} : false) }];
  },

  renderHTML({ HTMLAttributes }) {
    return ['span', mergeAttributes(HTMLAttributes), 0];
  },

  addCommands() {
    return {
      removeEmptyTextStyle:
        () =>
        ({ state, commands }) => {
          const { from, to } = state.selection;
          let hasEmpty = false;
          state.doc.nodesBetween(from, to, (node) => {
            for (const mark of node.marks) {
              if (mark.type.name === this.name && Object.values(mark.attrs).every((v) => v == null)) hasEmpty = true;
            }
          });
          return hasEmpty ? commands.unsetMark(this.name) : true;
        },
    };
  },
});

/** One inline style attribute carried by `textStyle`. */
function textStyleAttribute(attribute: string, cssProperty: string) {
  return {
    types: ['textStyle'],
    attributes: {
      [attribute]: {
        default: null,
        parseHTML: (element: HTMLElement) => element.style.getPropertyValue(cssProperty) || null,
        renderHTML: (attributes: Record<string, unknown>) =>
          attributes[attribute] ? { style: `${cssProperty}: ${String(attributes[attribute])}` } : {},
      },
    },
  };
}

export const Color = Extension.create({
  name: 'color',
  addGlobalAttributes() {
    return [textStyleAttribute('color', 'color')];
  },
  addCommands() {
    return {
      setColor:
        (color) =>
        ({ chain }) =>
          chain().setMark('textStyle', { color }).run(),
      unsetColor:
        () =>
        ({ chain }) =>
          chain().setMark('textStyle', { color: null }).removeEmptyTextStyle().run(),
    };
  },
});

export const FontFamily = Extension.create({
  name: 'fontFamily',
  addGlobalAttributes() {
    return [textStyleAttribute('fontFamily', 'font-family')];
  },
  addCommands() {
    return {
      setFontFamily:
        (fontFamily) =>
        ({ chain }) =>
          chain().setMark('textStyle', { fontFamily }).run(),
      unsetFontFamily:
        () =>
        ({ chain }) =>
          chain().setMark('textStyle', { fontFamily: null }).removeEmptyTextStyle().run(),
    };
  },
});

export { textStyleAttribute };
