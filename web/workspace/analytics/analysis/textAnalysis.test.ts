import { analyseTextsNow, EMPTY_ANALYSIS, TextAnalyser } from './textAnalysis';
import { sceneJson } from './testDocs';

const analyse = (...texts: string[]) => analyseTextsNow(texts.map((text, i) => ({ sceneId: `s${i + 1}`, content: sceneJson(text) })));

describe('lexical quality of the prose', () => {
  it('scores vocabulary range, word and phrase repetition and sentence variety', () => {
    // 8 filtered words, 6 distinct; the 6 top words hold all 8; "amber lights" twice; sentences of 3 and 5 words.
    const result = analyse('Amber lights flicker. Amber lights fade away slowly.');
    expect(result.lexical).toEqual({ score: 38, ttr: 75, wordRepetitionScore: 0, ngramRepetitionScore: 50, sentenceVarietyScore: 25 });
    expect(result.topBigrams).toEqual([{ ngram: 'amber lights', count: 2, firstOffset: 0 }]);
    expect(result.topPhrases).toEqual([{ phrase: 'amber lights', count: 2 }]);
    expect(result.topWords.slice(0, 3)).toEqual([
      { word: 'amber', count: 2, firstOffset: 0 },
      { word: 'lights', count: 2, firstOffset: 1 },
      { word: 'flicker', count: 1, firstOffset: 2 },
    ]);
  });

  it('reads a word half in bold as one word', () => {
    const content = sceneJson(['Amb', { text: 'er', bold: true }, ' lights flicker. Amber lights fade away slowly.']);
    expect(analyseTextsNow([{ sceneId: 's1', content }]).lexical?.ttr).toBe(75);
  });

  it.each([
    ['en', 'The old cat and the young cat slept.', 75],
    ['ru', 'Старый кот и молодой кот спали вместе.', 83],
    ['ua', 'Кіт бачив кішку, і кіт тихо пішов.', 83],
    ['zh', '老猫和小猫在花园里睡觉，老猫醒了。小猫还在花园里安静地睡觉呢。', 61],
  ])('type-token ratio, %s', (_locale, text, ttr) => {
    expect(analyse(text).lexical?.ttr).toBe(ttr);
  });

  it.each([
    // Stop words count in N but never among the top words.
    ['en', 'The cat and the dog and the bird.', 44, 100],
    ['ru', 'Старый дом стоял. Старый дом молчал. Старый сад цвёл.', 0, 56],
    ['ua', 'Кіт пішов додому. Кіт пішов спати.', 0, 33],
    ['zh', '我们今天去公园散步。我们明天去学校上课。他们昨天在家里休息了。', 14, 71],
  ])('word and phrase repetition, %s', (_locale, text, words, phrases) => {
    const lexical = analyse(text).lexical;
    expect(lexical?.wordRepetitionScore).toBe(words);
    expect(lexical?.ngramRepetitionScore).toBe(phrases);
  });
});

describe('the style fingerprint', () => {
  it('measures sentence rhythm and punctuation per 1000 words', () => {
    // Sentences of 3, 4 and 1 words: mean 3, deviation around 3 is sqrt(5/3).
    expect(analyse('Amber lights flicker! Amber lights fade away... slowly?').fingerprint).toEqual({
      avgSentenceLen: 3,
      sentenceLenCV: 43,
      ttr: 75,
      exclamations: 125,
      questions: 125,
      ellipses: 125,
      emDashes: 0,
    });
  });

  it('counts word pairs inside each text only, and keeps the pairs seen more than once', () => {
    const result = analyse('The harbour lights were low tonight.', 'low tonight the harbour lights went out');
    expect(result.topPhrases).toEqual([
      { phrase: 'the harbour', count: 2 },
      { phrase: 'harbour lights', count: 2 },
      { phrase: 'low tonight', count: 2 },
    ]);
  });
});

describe('which texts are read', () => {
  it('skips short notes, empty and unreadable scenes, and numbers word offsets across the texts in order', () => {
    const result = analyseTextsNow([
      { sceneId: 'note', content: sceneJson('Short note.') },
      { sceneId: 'broken', content: '{"type":"doc"' },
      { sceneId: 'one', content: sceneJson('Mist rolled over the quiet harbour town.') },
      { sceneId: 'empty', content: '' },
      { sceneId: 'two', content: sceneJson('The lamplighter walked the harbour wall.') },
    ]);
    expect(result.qualifying).toEqual([
      { sceneId: 'one', wordCount: 7 },
      { sceneId: 'two', wordCount: 6 },
    ]);
    expect(result.topWords.find((w) => w.word === 'harbour')).toEqual({ word: 'harbour', count: 2, firstOffset: 5 });
    expect(result.topWords.find((w) => w.word === 'wall')?.firstOffset).toBe(12);
  });

  it('finds the cliffhangers of every scene, and clears the figures when no text qualifies', () => {
    const result = analyseTextsNow([
      { sceneId: 'short', content: sceneJson('Who is there?!" ') },
      { sceneId: 'calm', content: sceneJson('All quiet.') },
    ]);
    expect(result).toEqual({ ...EMPTY_ANALYSIS, cliffhangers: ['short'] });
  });
});

describe('sentences over texts read one by one', () => {
  it('carries a sentence left open into the next text, as the joined text reads it', () => {
    // "One two" + "three. Four five, six seven." + "Eight nine ten."
    const result = analyse('Amber one two three four five six seven eight nine ten', 'eleven twelve. Four five six seven eight nine ten eleven.', 'Eight nine ten eleven twelve thirteen fourteen fifteen.');
    // 13, 8 and 8 words: the mean 9.67 shows as 10; around 10 the deviation is sqrt((9 + 4 + 4) / 3).
    expect(result.fingerprint?.avgSentenceLen).toBe(10);
    expect(result.fingerprint?.sentenceLenCV).toBe(24);
  });
});

describe('an analyser that remembers', () => {
  it('reads again only a scene whose text changed, and gives what a fresh run gives', () => {
    const analyser = new TextAnalyser();
    const run = (scenes: { sceneId: string; content: string }[]) => {
      const steps = analyser.analyse(scenes);
      let yields = 0;
      for (;;) {
        const step = steps.next();
        if (step.done) return { result: step.value, yields };
        yields += 1;
      }
    };
    const one = { sceneId: 'a', content: sceneJson('Mist rolled over the quiet harbour town.') };
    const two = { sceneId: 'b', content: sceneJson('The lamplighter walked the harbour wall.') };
    const first = run([one, two]);
    const edited = { sceneId: 'b', content: sceneJson('The lamplighter walked the harbour wall again.') };
    const second = run([one, edited]);
    expect(second.yields).toBe(first.yields - 1);
    expect(second.result).toEqual(analyseTextsNow([one, edited]));
  });
});
