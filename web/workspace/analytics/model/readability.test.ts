import { dialogueWordCount, easeLabel, meanReadability, readabilityOf, syllableCount, type ReadabilityResult } from './readability';

describe('syllables', () => {
  it.each([
    ['the', 1],
    ['cat', 1],
    ['table', 2],
    ['little', 2],
    ['apple', 2],
    ['recipe', 2],
    ['beautiful', 3],
    ['yesterday.', 3],
    ['bell', 1],
    ['Москва', 1],
    ['写', 1],
  ])('%s has %i', (word, count) => {
    expect(syllableCount(word)).toBe(count);
  });
});

describe('readability of one text', () => {
  it('counts two three-word sentences as S 2 and W 6, and caps the easy score at 100', () => {
    expect(readabilityOf('The cat sat. The dog ran!')).toEqual({
      fleschReadingEase: 100,
      fleschKincaidGrade: 0,
      avgSentenceLength: 3,
      avgWordLength: 3,
      passiveVoiceRatio: 0,
      uniqueWordsRatio: 83,
      type3PlusWordsRatio: 0,
      dialogueRatio: 0,
    });
  });

  it('gives the Flesch figures, passive voice and complex words of a harder sentence', () => {
    // W 5, S 1, syllables 1 + 3 + 2 + 1 + 2 = 9.
    expect(readabilityOf('The beautiful table was painted.')).toEqual({
      fleschReadingEase: 49,
      fleschKincaidGrade: 7.6,
      avgSentenceLength: 5,
      avgWordLength: 6,
      passiveVoiceRatio: 100,
      uniqueWordsRatio: 100,
      type3PlusWordsRatio: 20,
      dialogueRatio: 0,
    });
  });

  it('reads Russian as one syllable a word, so its ease is high', () => {
    const result = readabilityOf('Старый кот медленно переходил широкую улицу.');
    // W 6, S 1, 6 syllables: 206.835 - 6.09 - 84.6.
    expect(result.fleschReadingEase).toBe(100);
    expect(result.avgSentenceLength).toBe(6);
  });
});

describe('dialogue', () => {
  it.each([
    ['en: double quotes', 'He said "come here now" and left.', 3, 43],
    ['en: apostrophes inside words are no quotes', "I don't know, it's fine.", 0, 0],
    ['en: a single-quoted line', "'Run,' she said.", 1, 33],
    ['en: single quotes inside double ones count once', 'He said "she told me \'no\' today".', 5, 71],
    ['ru: guillemets', '«Иди домой», сказала она.', 2, 50],
    ['ua: an apostrophe in a word', "Сім'я п'є чай.", 0, 0],
    ['zh: curly quotes around characters', '“你好吗”他问。', 3, 60],
  ])('%s', (_name, text, words, ratio) => {
    expect(dialogueWordCount(text)).toBe(words);
    expect(readabilityOf(text).dialogueRatio).toBe(ratio);
  });
});

describe('the mean over texts', () => {
  const result = (ease: number, grade: number): ReadabilityResult => ({
    fleschReadingEase: ease,
    fleschKincaidGrade: grade,
    avgSentenceLength: 10,
    avgWordLength: 4,
    passiveVoiceRatio: 1,
    uniqueWordsRatio: 60,
    type3PlusWordsRatio: 5,
    dialogueRatio: 0,
  });

  it('rounds each figure, the grade to one decimal', () => {
    expect(meanReadability([result(60, 7.2), result(71, 8.3)])).toMatchObject({ fleschReadingEase: 66, fleschKincaidGrade: 7.8, passiveVoiceRatio: 1 });
  });

  it('is nothing without texts', () => {
    expect(meanReadability([])).toBeNull();
  });
});

describe('ease labels', () => {
  it.each([
    [100, 'Very Easy'],
    [90, 'Very Easy'],
    [89, 'Easy'],
    [70, 'Fairly Easy'],
    [65, 'Standard'],
    [50, 'Fairly Difficult'],
    [30, 'Difficult'],
    [29, 'Very Difficult'],
  ])('%i is %s', (score, label) => {
    expect(easeLabel(score)).toBe(label);
  });
});
