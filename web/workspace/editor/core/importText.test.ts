import { importedTextToDocument } from './importText';
import { clampFontSize, steppedFontSize, typedFontSize } from './presets';

const text = (node: { content?: Array<{ text?: string }> }) => (node.content ?? []).map((c) => c.text).join('');

describe('importing a text or Markdown file', () => {
  it.each([
    ['# Title\nBody text', [['heading', 'Title'], ['paragraph', 'Body text']]],
    ['Body text\n# Title', [['paragraph', 'Body text # Title']]],
    ['one\r\ntwo\r\n\r\nthree', [['paragraph', 'one two'], ['paragraph', 'three']]],
    ['#### Too deep', [['paragraph', '#### Too deep']]],
    ['', [['paragraph', '']]],
  ])('%j', (input, expected) => {
    const doc = importedTextToDocument(input);
    expect(doc.content.map((block) => [block.type, text(block)])).toEqual(expected);
  });

  it('reads bold, italic and code, leftmost first, without nesting', () => {
    const [block] = importedTextToDocument('a **b** *c* _d_ `e*f*` **').content;
    expect(block.content).toEqual([
      { type: 'text', text: 'a ' },
      { type: 'text', text: 'b', marks: [{ type: 'bold' }] },
      { type: 'text', text: ' ' },
      { type: 'text', text: 'c', marks: [{ type: 'italic' }] },
      { type: 'text', text: ' ' },
      { type: 'text', text: 'd', marks: [{ type: 'italic' }] },
      { type: 'text', text: ' ' },
      { type: 'text', text: 'e*f*', marks: [{ type: 'code' }] },
      { type: 'text', text: ' **' },
    ]);
  });
});

describe('the font size field', () => {
  it.each([
    ['72', 72],
    ['100', 72],
    ['3', 8],
    ['abc', 8],
    ['16.6', 17],
  ])('clamps %j to %i on leaving', (input, size) => {
    expect(clampFontSize(input)).toBe(size);
  });

  it('applies only sizes within 8..72 while typing and steps from the placeholder', () => {
    expect(typedFontSize('72')).toBe(72);
    expect(typedFontSize('100')).toBeNull();
    expect(typedFontSize('7')).toBeNull();
    expect(steppedFontSize('', 16, 1)).toBe(17);
    expect(steppedFontSize('72', 16, 1)).toBe(72);
    expect(steppedFontSize('8', 16, -1)).toBe(8);
  });
});
