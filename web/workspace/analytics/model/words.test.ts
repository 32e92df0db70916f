import { filteredWords, sentences, wordTokens } from './words';

describe('filtered words', () => {
  it.each([
    ['English: short words drop, the rest lower-cased', 'The cat sat on the mat.', ['the', 'cat', 'sat', 'the', 'mat']],
    ['Russian', 'Кот и ещё один кот', ['кот', 'ещё', 'один', 'кот']],
    ['Ukrainian letters і ї є ґ stay inside their words', 'Кіт їсть ґанок, і Євген пішов', ['кіт', 'їсть', 'ґанок', 'євген', 'пішов']],
    ['accented Latin', 'Café naïve résumé', ['café', 'naïve', 'résumé']],
    ['a combining accent is no letter of its own', 'cafe\u0301 de\u0301', ['cafe\u0301']],
    ['Arabic with vowel marks', 'كَتَبَ الكاتب قصة', ['كَتَبَ', 'الكاتب', 'قصة']],
    ['Chinese: every character a word', '我爱写作。', ['我', '爱', '写', '作']],
    ['Chinese beside Latin', '中文abc', ['中', '文', 'abc']],
    ['digits and apostrophes split words', "don't 42 times", ['don', 'times']],
  ])('%s', (_name, text, words) => {
    expect(filteredWords(text)).toEqual(words);
  });
});

describe('word tokens', () => {
  it.each([
    ['white-space parts, punctuation kept', 'Hello, world!', ['Hello,', 'world!']],
    ['Chinese characters one by one, their punctuation dropped', '你好，世界。', ['你', '好', '世', '界']],
    ['a Latin name inside Chinese', 'Tom说：你好', ['Tom', '说', '你', '好']],
    ['nothing', '   ', []],
  ])('%s', (_name, text, tokens) => {
    expect(wordTokens(text)).toEqual(tokens);
  });
});

describe('sentences', () => {
  it.each([
    ['en: a full stop and an exclamation mark', 'One two three. Four five six!', 2],
    ['en: the quote after the last full stop is no sentence', 'He said "Stop." ', 1],
    ['en: an ellipsis and ?! are one break each', 'Wait... what?!', 2],
    ['ru: guillemets after the full stop', 'Он сказал: «Стой.» Она ушла.', 2],
    ['ua: a closing guillemet alone', 'Вона спитала: «Хто там?»', 1],
    ['zh: full-width marks', '你好。我很好！你呢？', 3],
    ['numbers are sentences too', 'Chapter 12. 1999.', 2],
  ])('%s', (_name, text, count) => {
    expect(sentences(text)).toHaveLength(count);
  });
});
