import { charOffsetOfWord, placeOfWord } from './jump';

describe('finding the first occurrence', () => {
  const texts = [
    { sceneId: 's1', wordCount: 3 },
    { sceneId: 's2', wordCount: 5 },
  ];

  it.each([
    [0, { sceneId: 's1', wordIndex: 0 }],
    [2, { sceneId: 's1', wordIndex: 2 }],
    [3, { sceneId: 's2', wordIndex: 0 }],
    [7, { sceneId: 's2', wordIndex: 4 }],
    [8, null],
  ])('word %i of all is in %o', (offset, place) => {
    expect(placeOfWord(texts, offset)).toEqual(place);
  });

  it.each([
    ['short words are not counted', 'He walked to the old mill', 1, 13],
    ['a word after punctuation', '"Hello," said Mira', 0, 1],
    ['the second word of one part', 'well-known roads', 1, 5],
    ['a Chinese character', '我们去了公园', 2, 2],
    ['a Ukrainian word', 'Кіт і пес', 1, 6],
  ])('%s', (_name, text, wordIndex, offset) => {
    expect(charOffsetOfWord(text, wordIndex)).toBe(offset);
  });
});
