import { mentionContext, SUGGEST_CONTEXT_CHARS, suggestEntityType, VOICE_CHECK_MAX_CHARS, VOICE_CHECK_MAX_LINES, voiceCheckRequest } from './aiRequests';
import type { CodexEntryRef, DialogueLine } from './dialogue';
import { extractDialogueLines } from './dialogue';
import { scanProjectVoices, scanProjectWorld } from './projectScans';
import { codexScanType } from './scanTypes';
import { contentLines } from './sceneLines';
import { timeSlicer } from './timeSlice';
import { buildVoiceProfile, compareVoiceProfiles, type VoiceProfile } from './voiceProfile';
import { buildVoiceReport } from './voiceReport';
import { scanWorldBuilding } from './worldScan';

const character = (name: string, more: Partial<CodexEntryRef> = {}): CodexEntryRef => ({ id: `id-${name}`, type: 'character', name, ...more });
const paragraph = (...parts: Array<string | { br: true }>) => ({
  type: 'paragraph',
  content: parts.map((part) => (typeof part === 'string' ? { type: 'text', text: part } : { type: 'hardBreak' })),
});
const doc = (...blocks: unknown[]) => JSON.stringify({ type: 'doc', content: blocks });
const said = (lines: readonly DialogueLine[]) => lines.map((line) => [line.speaker, line.text]);

describe('scene texts as lines', () => {
  it('takes block texts; a hard break ends a line; empty blocks are dropped', () => {
    const content = doc(
      { type: 'heading', content: [{ type: 'text', text: 'One' }] },
      paragraph('First', { br: true }, 'second'),
      { type: 'paragraph' },
      { type: 'blockquote', content: [paragraph('Quoted')] },
    );
    expect(contentLines(content)).toEqual(['One', 'First', 'second', 'Quoted']);
  });

  it('splits older marked-up text into sentences, keeping an attribution with its quotation', () => {
    expect(contentLines('<p>"Run!" shouted Mara. She ran&nbsp;off.</p>\n\nNext part… yes')).toEqual([
      '"Run!" shouted Mara.',
      'She ran off.',
      'Next part…',
      'yes',
    ]);
  });
});

describe('dialogue lines and their speakers', () => {
  const entries = [
    character('Mara'),
    character('John', { aliases: ['Johnny', ' '], fields: { nickname: 'Jack' } }),
    { id: 'loc', type: 'location', name: 'Harbor' },
  ];
  it.each([
    ['an attribution after the quotation', paragraph('"Run!" shouted Mara.'), [['Mara', 'Run!']]],
    ['script form', paragraph('MARA: Run!'), [['Mara', 'Run!']]],
    ['a pronoun is no speaker', paragraph('"Run!" he said.'), [[null, 'Run!']]],
    ['an alias names the entry', paragraph('"Hi," said Johnny.'), [['John', 'Hi,']]],
    ['the nickname field names the entry', paragraph('"Hi." Jack smiled.'), [['John', 'Hi.']]],
    ['a name outside the codex stays as written', paragraph('"Stop!" cried Olga Petrova.'), [['Olga Petrova', 'Stop!']]],
    ['guillemets', paragraph('«Wait», said Mara.'), [['Mara', 'Wait']]],
    ['typographic quotes', paragraph('“Go,” said Mara. “Now,” said John.'), [['Mara', 'Go,'], ['John', 'Now,']]],
    ['a location is never a speaker', paragraph('"Home." Harbor lights.'), [['Harbor', 'Home.']]],
  ])('%s', (_name, block, expected) => {
    expect(said(extractDialogueLines([doc(block)], entries))).toEqual(expected);
  });

  it('numbers lines across scenes', () => {
    const lines = extractDialogueLines([doc(paragraph('Plain.'), paragraph('"A," said Mara.')), doc(paragraph('"B," said John.'))], entries);
    expect(lines.map((l) => [l.lineIndex, l.rawLine])).toEqual([[1, '"A," said Mara.'], [2, '"B," said John.']]);
  });
});

const linesOf = (speaker: string, texts: string[]): DialogueLine[] =>
  texts.map((text, lineIndex) => ({ speaker, text, rawLine: text, lineIndex }));
const wordsLine = (n: number) => Array.from({ length: n }, () => 'stone').join(' ');

describe('voice profiles', () => {
  it('measures a character’s lines', () => {
    const lines = [...linesOf('Mara', ["I don't know.", 'Don’t go!', 'Why?']), ...linesOf('John', ['Not mine'])];
    expect(buildVoiceProfile(character('Mara'), lines)).toEqual({
      characterId: 'id-Mara',
      characterName: 'Mara',
      lineCount: 3,
      wordCount: 6,
      avgWordsPerLine: 2,
      avgWordLength: 4,
      typeTokenRatio: 0.833,
      topWords: [["don't", 2], ['know', 1], ['go', 1]],
      contractionRate: 0.333,
      questionRate: 0.33,
      exclamationRate: 0.33,
      interruptionRate: 0,
      verbosityLabel: 'terse',
      formalityLabel: 'casual',
    });
  });

  it.each([
    ['exactly 8 words a line', [8, 8], 'moderate'],
    ['7.9', [7, 8, 8, 8, 8, 8, 8, 8, 8, 8], 'terse'],
    ['20.1', [20, 20, 20, 20, 20, 20, 20, 20, 20, 21], 'verbose'],
    ['exactly 20', [20], 'moderate'],
  ])('verbosity at %s', (_name, counts, expected) => {
    const profile = buildVoiceProfile(character('Mara'), linesOf('Mara', counts.map(wordsLine)));
    expect(profile.verbosityLabel).toBe(expected);
  });

  it('long words without contractions read formal; none at all is neutral', () => {
    expect(buildVoiceProfile(character('Mara'), linesOf('Mara', ['Extraordinary circumstances necessitate deliberation.'])).formalityLabel).toBe('formal');
    expect(buildVoiceProfile(character('Mara'), [])).toMatchObject({ lineCount: 0, verbosityLabel: 'moderate', formalityLabel: 'neutral' });
  });

  it('counts words in any script', () => {
    expect(buildVoiceProfile(character('Мара'), linesOf('Мара', ['Беги, быстро!'])).wordCount).toBe(2);
  });

  it('compares with an earlier profile', () => {
    const base = buildVoiceProfile(character('Mara'), []);
    const earlier: VoiceProfile = { ...base, verbosityLabel: 'terse', avgWordsPerLine: 5.5, formalityLabel: 'casual', contractionRate: 0.3 };
    const current: VoiceProfile = { ...base, verbosityLabel: 'verbose', avgWordsPerLine: 22, formalityLabel: 'formal', contractionRate: 0.1 };
    expect(compareVoiceProfiles(current, earlier)).toEqual([
      { characterName: 'Mara', type: 'verbosity_shift', severity: 'medium', description: 'Mara was terse in earlier scenes but is verbose here (avg 5.5 vs 22 words/line).' },
      { characterName: 'Mara', type: 'formality_shift', severity: 'medium', description: 'Mara speech formality changed from casual to formal.' },
      { characterName: 'Mara', type: 'vocabulary_shift', severity: 'low', description: 'Mara contraction use changed significantly (30% → 10%).' },
    ]);
    expect(compareVoiceProfiles({ ...current, contractionRate: 0.25 }, { ...current, contractionRate: 0.1 })).toEqual([]);
  });

  it('reports the speaking characters, in order of first line, with the line counts', () => {
    const text = doc(paragraph('"A," said John.'), paragraph('"B," said Mara.'), paragraph('"C," he said.'), paragraph('"D," said Olga.'));
    const report = buildVoiceReport('s1', 'Scene', text, [character('Mara'), character('John')]);
    expect(report).toMatchObject({ sceneId: 's1', totalLines: 4, attributedLines: 3, unattributedLines: 1, inconsistencies: [] });
    expect(report.profiles.map((p) => p.characterName)).toEqual(['John', 'Mara']);
  });
});

describe('world-building scan', () => {
  const lines = (...texts: string[]) => texts.join('\n');
  const scan = (text: string, entries: CodexEntryRef[] = []) => scanWorldBuilding('s1', text, entries);

  it('lists a name written twice and absent from the codex as undocumented', () => {
    const result = scan(lines('The ship left for Black Harbor at dawn.', 'Nobody in Black Harbor slept.', 'Once, Velmont burned.'));
    expect(result.newEntities.map((e) => [e.surface, e.count, e.type])).toEqual([['Black Harbor', 2, 'location']]);
    expect(result.detectedEntities.find((e) => e.surface === 'Velmont')).toMatchObject({ count: 1, isNew: true, type: 'unknown' });
    expect(result.suggestions).toEqual(['"Black Harbor" appears 2× — consider adding a location Codex entry.']);
  });

  it.each([
    ['after a full stop', 'It rained. Suddenly the door opened.'],
    ['at the start of a line after a finished sentence', 'It rained.\nSuddenly the door opened.'],
    ['a stop word', 'and The end came on Monday in March.'],
  ])('a sentence start or stop word is no candidate: %s', (_name, text) => {
    expect(scan(text).detectedEntities.map((e) => e.surface)).toEqual([]);
  });

  it('never joins names across a paragraph break, and reads the name after a leading stop word', () => {
    const result = scan(lines('They rowed past Black Harbor', 'Mara watched, then When Velmont fell she wept.'));
    expect(result.detectedEntities.map((e) => e.surface)).toEqual(['Black Harbor', 'Mara', 'Velmont']);
  });

  it('matches codex names and aliases; a codex name that begins with a stop word is kept whole', () => {
    const entries = [
      { id: 'e1', type: 'character', name: 'Mara', aliases: ['the Keeper'] },
      { id: 'e2', type: 'item', name: 'The Blue Lantern' },
    ];
    const result = scan('they met Mara, and Keeper and Mara lit The Blue Lantern', entries);
    expect(result.detectedEntities.map((e) => [e.surface, e.count, e.codexId, e.type])).toEqual([
      ['Mara', 2, 'e1', 'character'],
      ['Keeper', 1, null, 'unknown'],
      ['The Blue Lantern', 1, 'e2', 'object'],
    ]);
    expect(result.codexCoverage.character).toEqual({ inCodex: 1, detected: 1 });
    expect(result.codexCoverage.object).toEqual({ inCodex: 1, detected: 1 });
  });

  it('warns of a likely variant on the entry it concerns', () => {
    const entries = [{ id: 'e1', type: 'location', name: 'Eldoria' }];
    const near = scan(lines('we left Eldorian lands', 'far from Eldorian roads'), entries);
    expect(near.inconsistencies).toEqual([
      { type: 'location', severity: 'warning', entity: 'Eldorian', codexId: 'e1', description: '"Eldorian" may be a variant of Codex entry "Eldoria". Verify or add alias.' },
    ]);
    const far = scan(lines('we left Eldoria Kingdom Lands', 'far from Eldoria Kingdom Lands'), entries);
    expect(far.inconsistencies).toEqual([]);
  });

  it('suggests character entries when names abound and the codex has no character', () => {
    const result = scan('we saw Anna, Boris, Clara and Dmitri', [{ id: 'l', type: 'location', name: 'Harbor' }]);
    expect(result.inconsistencies).toEqual([
      { type: 'character', severity: 'suggestion', description: 'Scene contains multiple named entities but project Codex has no characters. Consider adding character profiles.' },
    ]);
  });

  it('gives an empty result without a scene or text', () => {
    const result = scanWorldBuilding('', 'Mara Mara', []);
    expect(result).toMatchObject({ sceneId: 'unknown', detectedEntities: [], newEntities: [], suggestions: [] });
    expect(Object.keys(result.codexCoverage)).toEqual(['character', 'location', 'object', 'concept', 'faction', 'unknown']);
  });

  it.each([
    ['character', 'character'],
    ['item', 'object'],
    ['lore', 'concept'],
    ['Factions', 'faction'],
    ['Spell', 'unknown'],
  ])('the scan type of %s is %s', (type, expected) => expect(codexScanType(type)).toBe(expected));
});

describe('scans over a whole project', () => {
  const scenes = [
    doc(paragraph('"Come," said Mara. They sailed to Black Harbor.')),
    doc(paragraph('Black Harbor slept.'), paragraph('All slept in Black Harbor.'), paragraph('"No," said John. "Why?" asked Mara.')),
  ];

  it('read every scene and give the thread back between them', async () => {
    const pause = vi.fn(async () => {});
    const voices = await scanProjectVoices(scenes, [character('Mara'), character('John')], pause);
    expect(voices.report).toMatchObject({ sceneId: 'project-all', sceneTitle: 'All scenes', totalLines: 3, attributedLines: 3 });
    expect(voices.report.profiles.map((p) => [p.characterName, p.lineCount])).toEqual([['Mara', 2], ['John', 1]]);
    const world = await scanProjectWorld(scenes, [character('Mara')], pause);
    // The second scene's first "Black Harbor" starts a sentence.
    expect(world.newEntities.map((e) => [e.surface, e.count])).toEqual([['Black Harbor', 2]]);
    expect(pause).toHaveBeenCalledTimes(4);
  });

  it('pauses only once a slice has used its budget', async () => {
    let now = 0;
    const pause = vi.fn(async () => {});
    const slice = timeSlicer({ now: () => now, pause }, 8);
    now = 5;
    await slice();
    expect(pause).not.toHaveBeenCalled();
    now = 9;
    await slice();
    now = 12;
    await slice();
    expect(pause).toHaveBeenCalledTimes(1);
  });
});

describe('what the AI is given', () => {
  const line = (speaker: string | null, text: string): DialogueLine => ({ speaker, text, rawLine: text, lineIndex: 0 });

  it('the voice check gets the summary and only the character\'s own lines, quoted, within the bounds', () => {
    const lines = [line('Mara', 'We sail at dawn.'), line('Tomas', 'Why?'), line(null, 'Who knows.'), line('Mara', "Because it's coming.")];
    const profile = buildVoiceProfile(character('Mara'), lines);
    expect(voiceCheckRequest(profile, lines)).toEqual({
      characterName: 'Mara',
      profileSummary: `terse speaker, ${profile.formalityLabel} register, ${Math.round(profile.contractionRate * 100)}% contractions`,
      prompt: '"We sail at dawn."\n"Because it\'s coming."',
    });
    const many = Array.from({ length: VOICE_CHECK_MAX_LINES + 10 }, (_, i) => line('Mara', `Line ${i}.`));
    expect(voiceCheckRequest(profile, many).prompt.split('\n')).toHaveLength(VOICE_CHECK_MAX_LINES);
    const long = Array.from({ length: 10 }, () => line('Mara', 'x'.repeat(1000)));
    expect(voiceCheckRequest(profile, long).prompt.length).toBeLessThanOrEqual(VOICE_CHECK_MAX_CHARS);
  });

  it('a suggestion gets the lines naming the entity in manuscript order, cut to its limit', () => {
    const scenes = [
      doc(paragraph('The Eldorian flags rose.'), paragraph('Nothing here.')),
      doc(paragraph('No mention.')),
      doc(paragraph('Two Eldorian ships.')),
    ];
    expect(mentionContext(scenes, 'Eldorian')).toBe('The Eldorian flags rose.\nTwo Eldorian ships.');
    expect(mentionContext(scenes, 'Saltreach')).toBe('');
    const crowded = [doc(...Array.from({ length: 50 }, (_, i) => paragraph(`Eldorian line ${i} with some more words.`)))];
    expect(mentionContext(crowded, 'Eldorian')).toHaveLength(SUGGEST_CONTEXT_CHARS);
    expect(mentionContext(crowded, 'Eldorian', 30)).toBe('Eldorian line 0 with some more');
  });

  it.each([['unknown', 'entity'], ['location', 'location'], ['faction', 'faction']] as const)('a %s name is asked about as %s', (type, asked) => {
    expect(suggestEntityType(type)).toBe(asked);
  });
});
