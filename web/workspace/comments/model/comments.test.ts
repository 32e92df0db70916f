import { describe, expect, it } from 'vitest';
import { makeTestEditor, paragraph, sceneOf } from '../../editor/core/testEditor';
import { commentRights, visibleComments } from './access';
import { computeCommentAnchor, matchCommentAnchor, textMap } from './anchor';
import { extractMentions, initials, relativeTime } from './display';
import { buildReviewSystemPrompt, MAX_REVIEW_ITEMS, parseReviewItems } from './review';

const docOf = (...texts: string[]) => makeTestEditor(sceneOf(...texts.map((t) => paragraph(t)))).state.doc;

/** The text a match covers, in the same document. */
function matched(texts: string[], anchor: { quote: string; prefix: string; suffix: string }): string | null {
  const doc = docOf(...texts);
  const range = matchCommentAnchor(doc, anchor);
  return range ? doc.textBetween(range.from, range.to, '\n') : null;
}

/** Where in the plain text a match starts, to tell two equal quotes apart. */
function matchedIndex(texts: string[], anchor: { quote: string; prefix: string; suffix: string }): number | null {
  const doc = docOf(...texts);
  const range = matchCommentAnchor(doc, anchor);
  return range ? doc.textBetween(0, range.from, '\n').length : null;
}

describe('comment anchors', () => {
  it('takes the quote with up to 30 characters of context on each side, blocks joined by newlines', () => {
    const doc = docOf('The lighthouse keeper counted every ship that passed.', 'Then the fog came.');
    const from = 1 + 'The lighthouse keeper counted '.length;
    const anchor = computeCommentAnchor(doc, from, from + 'every ship'.length);
    expect(anchor).toEqual({ quote: 'every ship', prefix: 'The lighthouse keeper counted ', suffix: ' that passed.\nThen the fog cam' });
  });

  it.each([
    ['text moved to another paragraph', ['Opening line.', 'Later, the red door opened.'], { quote: 'red door', prefix: 'the ', suffix: ' opened' }, 'red door'],
    ['text across two paragraphs', ['end of one', 'start of two'], { quote: 'one\nstart', prefix: '', suffix: '' }, 'one\nstart'],
    ['deleted text is orphaned', ['Nothing here.'], { quote: 'red door', prefix: '', suffix: '' }, null],
    ['an empty quote never matches', ['Text.'], { quote: '', prefix: '', suffix: '' }, null],
  ])('%s', (_name, texts, anchor, expected) => {
    expect(matched(texts, anchor)).toBe(expected);
  });

  it.each([
    // "Yes." twice: the stored context picks the second one.
    ['duplicated text goes to the occurrence its context fits', ['She said yes. He said no.', 'They said yes. We agreed.'], { quote: 'yes.', prefix: 'They said ', suffix: ' We' }, 'She said yes. He said no.\nThey said '.length],
    ['equal scores are orphaned', ['said yes. said yes.'], { quote: 'yes.', prefix: 'said ', suffix: '' }, null],
    ['no context at all is orphaned', ['a b a'], { quote: 'a', prefix: '', suffix: '' }, null],
    ['overlapping occurrences count too', ['aaa'], { quote: 'aa', prefix: '', suffix: 'a' }, 0],
  ])('%s', (_name, texts, anchor, expected) => {
    expect(matchedIndex(texts, anchor)).toBe(expected);
  });

  it('counts a non-text leaf as one blank', () => {
    const editor = makeTestEditor({ type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'a' }, { type: 'hardBreak' }, { type: 'text', text: 'b' }] }] });
    expect(textMap(editor.state.doc).text).toBe('a b');
  });
});

const caps = (over: Partial<Record<'canEditText' | 'canComment' | 'seesAllComments' | 'managesAccess', boolean>> = {}) => ({
  canEditText: true,
  canComment: true,
  seesAllComments: true,
  managesAccess: false,
  ...over,
});

describe('comment rights', () => {
  it.each([
    ['the author of a note', caps(), 'me', 'note', { canChange: true, canEditBody: true, canDelete: true }],
    ['a collaborator on someone else’s note', caps(), 'other', 'note', { canChange: true, canEditBody: false, canDelete: false }],
    ['who manages access, on someone else’s note', caps({ managesAccess: true }), 'other', 'note', { canChange: true, canEditBody: false, canDelete: true }],
    ['a reader who may not comment, on their own note', caps({ canComment: false, managesAccess: true }), 'me', 'note', { canChange: false, canEditBody: false, canDelete: false }],
    ['anyone who may comment, on an AI note', caps(), 'ai', 'ai', { canChange: true, canEditBody: false, canDelete: true }],
  ] as const)('%s', (_name, grant, author, type, expected) => {
    expect(commentRights(grant, 'me', { authorUserId: author, type })).toEqual(expected);
  });

  it('without seeing everyone’s comments, lists only the threads the writer started', () => {
    const comments = [
      { id: 'mine', authorUserId: 'me', threadRootId: 'mine' },
      { id: 'reply-to-mine', authorUserId: 'other', parentId: 'mine', threadRootId: 'mine' },
      { id: 'theirs', authorUserId: 'other', threadRootId: 'theirs' },
      { id: 'my-reply-to-theirs', authorUserId: 'me', parentId: 'theirs', threadRootId: 'theirs' },
    ];
    expect(visibleComments(comments, caps({ seesAllComments: false }), 'me').map((c) => c.id)).toEqual(['mine', 'reply-to-mine']);
    expect(visibleComments(comments, caps(), 'me')).toHaveLength(4);
  });
});

describe('AI review answers', () => {
  const item = (n: number, extra: object = {}) => ({ quote: `quote ${n}`, category: 'plot', body: `note ${n}`, ...extra });

  it.each([
    [
      'a fenced json block with prose around it and brackets inside strings',
      'Here you go:\n```JSON\n[{"quote": "the [old] door", "category": "style", "body": "Say \\"which\\" door ]"}]\n```\nHope it helps [really].',
      [{ quote: 'the [old] door', category: 'style', body: 'Say "which" door ]' }],
    ],
    ['no array at all', 'The scene is clean.', []],
    ['an array that never closes', '[{"quote": "a", "category": "plot", "body": "b"}', []],
    ['not JSON inside the brackets', '[quote: a]', []],
    [
      'items without a quote or body, or with another category, are left out',
      JSON.stringify([item(1), { ...item(2), quote: '' }, { ...item(3), body: 3 }, { ...item(4), category: 'grammar' }, 'text', item(5, { suggestedReplace: '' }), item(6, { suggestedReplace: 'New words' })]),
      [item(1), item(5), item(6, { suggestedReplace: 'New words' })],
    ],
  ])('%s', (_name, answer, expected) => {
    expect(parseReviewItems(answer)).toEqual(expected);
  });

  it('keeps at most twenty items, in order', () => {
    const items = parseReviewItems(JSON.stringify(Array.from({ length: 25 }, (_, i) => item(i))));
    expect(items).toHaveLength(MAX_REVIEW_ITEMS);
    expect(items.at(-1)?.quote).toBe('quote 19');
  });

  it('asks for the chosen focus, and for everything when the focus is unknown', () => {
    const lines = buildReviewSystemPrompt('dialogue').split('\n');
    expect(lines).toHaveLength(15);
    expect(lines[1]).toBe('Focus on DIALOGUE: voice distinctiveness, naturalness, and attribution.');
    expect(lines[5]).toBe('  - "quote": a SHORT verbatim substring copied EXACTLY from the scene that the comment is about (5-160 chars).');
    expect(buildReviewSystemPrompt('nonsense').split('\n')[1]).toBe('Cover any issue you find: plot, style, factual accuracy, dialogue, and continuity.');
  });
});

describe('card texts', () => {
  const NOW = Date.UTC(2026, 3, 10, 12);
  it.each([
    [NOW - 20_000, 'just now'],
    [NOW - 5 * 60_000, '5m ago'],
    [NOW - 3 * 3_600_000, '3h ago'],
    [NOW - 2 * 86_400_000, '2d ago'],
  ])('%s is %s', (at, expected) => {
    expect(relativeTime(new Date(at).toISOString(), NOW)).toBe(expected);
  });

  it.each([
    ['anna', 'AN'],
    ['  Anna Bell Cole ', 'AB'],
    ['', ''],
  ])('initials of %j: %j', (name, expected) => expect(initials(name)).toBe(expected));

  it('names each mentioned member once, in order, ignoring case and e-mail addresses', () => {
    const members = [{ userId: 'u-anna', handle: 'anna' }, { userId: 'u-andrew', handle: 'andrew' }];
    expect(extractMentions('@Andrew and @anna, again @anna; mail x@anna.org', members)).toEqual(['u-andrew', 'u-anna']);
    expect(extractMentions('no one here', members)).toEqual([]);
  });
});
