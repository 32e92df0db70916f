import { countDocWords, countWords } from './countWords';
import { docPlainText } from './docPlainText';
import { parseSceneContent } from './parseSceneContent';

describe('countWords', () => {
  it.each([
    ['', 0],
    ['   \n\t ', 0],
    ['one', 1],
    ['  two   words  ', 2],
    ['line one\nline two', 4],
    ["don't stop—now", 2],
    ['“Quoted,” she said.', 3],
    ['Привет, мир', 2],
    ['我们走吧', 4],
    ['Anna 去了 Paris', 4],
    ['a\u00a0b', 2],
    ['a\u2003b\u3000c\ufeffd\u2028e\u000bf\u1680g\u205fh\u202fi\u2029j', 10],
    ['a\u200bb', 1],
    ['😀 𠀀𠀁 ok', 4],
  ])('%j has %i words', (text, words) => {
    expect(countWords(text)).toBe(words);
  });

  it('splits words where a regular expression sees white space, and nowhere else', () => {
    for (let code = 0; code < 0x10000; code += 1) {
      const char = String.fromCharCode(code);
      if (/[\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}]/u.test(char) || (code >= 0xd800 && code < 0xe000)) continue;
      expect([code, countWords(`a${char}b`)]).toEqual([code, /\s/u.test(char) ? 2 : 1]);
    }
  });
});

describe('words of a stored scene', () => {
  const twoParagraphs = JSON.stringify({
    type: 'doc',
    content: [
      { type: 'paragraph', content: [{ type: 'text', text: 'It ended.' }] },
      { type: 'paragraph', content: [{ type: 'text', text: 'Next' }, { type: 'text', text: ' morning', marks: [{ type: 'bold' }] }] },
      { type: 'paragraph', content: [{ type: 'text', text: 'one' }, { type: 'hardBreak' }, { type: 'text', text: 'two' }] },
      { type: 'bulletList', content: [{ type: 'listItem', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'item' }] }] }] },
    ],
  });

  it('never fuses the last word of a block with the first of the next', () => {
    const doc = parseSceneContent(twoParagraphs);
    expect(countDocWords(doc)).toBe(7);
    expect(docPlainText(doc)).toBe('It ended.\nNext morning\none\ntwo\nitem');
  });

  it('counts a word split by marks once', () => {
    const doc = parseSceneContent(
      JSON.stringify({ type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'Hel', marks: [{ type: 'bold' }] }, { type: 'text', text: 'lo' }] }] }),
    );
    expect(countDocWords(doc)).toBe(1);
  });
});
