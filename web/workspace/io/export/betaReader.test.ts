// The beta-reader copy: which comments it keeps and that nothing in it is markup.
import { describe, expect, it } from 'vitest';
import type { LocalComment } from '../../../data/functions';
import { betaComments, betaReaderHtml } from './betaReader';

const comment = (fields: Partial<LocalComment>): LocalComment =>
  ({
    id: 'c1',
    projectId: 'p',
    sceneId: 's',
    threadRootId: 'c1',
    type: 'note',
    body: 'Nice.',
    authorUserId: 'me',
    authorRole: 'owner',
    authorName: 'Me',
    anchor: { markId: 'm', quote: 'a quote', prefix: '', suffix: '' },
    createdAt: '2026-01-05T10:00:00Z',
    updatedAt: '2026-01-05T10:00:00Z',
    ...fields,
  }) as LocalComment;

describe('the comments it keeps', () => {
  const comments = [
    comment({ id: 'mine' }),
    comment({ id: 'theirs', authorUserId: 'them' }),
    comment({ id: 'reply', parentId: 'mine' }),
    comment({ id: 'resolved', resolved: true }),
    comment({ id: 'deleted', deletedAt: '2026-01-06T00:00:00Z' }),
  ];
  it.each([
    ['mine', ['mine']],
    ['all', ['mine', 'theirs']],
    ['none', []],
  ] as const)('%s: open thread roots %j', (mode, ids) => {
    expect(betaComments(comments, 'me', mode).map((c) => c.id)).toEqual(ids);
  });
});

describe('the page', () => {
  const hostile = `<img src=x onerror=alert(1)> & "q" 'a'`;
  const payload = {
    title: hostile,
    chapters: [{ title: hostile, scenes: [{ title: hostile, paragraphs: [hostile], richBlocks: [] }] }],
  };

  it('escapes every text it inserts', () => {
    const html = betaReaderHtml(payload, [{ id: 'x"><b', text: hostile, quote: hostile, createdAt: '2026-01-05T10:00:00Z' }]);
    const doc = new DOMParser().parseFromString(html, 'text/html');
    expect(doc.querySelectorAll('img, b, script')).toHaveLength(0);
    expect(doc.title).toBe(`${hostile} — Beta Reader Copy`);
    for (const selector of ['h1.book-title', 'h2.chapter-title', 'h3.scene-title', '.scene p', '.comment-text']) {
      expect(doc.querySelector(selector)?.textContent, selector).toBe(hostile);
    }
    expect(doc.querySelector('.comment')?.id).toBe('c-x"><b');
    expect(doc.querySelector('.sidebar h2')?.textContent).toBe('COMMENTS (1)');
  });

  it('cuts a long quote to 80 characters before escaping, so no entity is split', () => {
    const quote = `${'x'.repeat(78)}&&&&`;
    const html = betaReaderHtml(payload, [{ id: 'c', text: 't', quote, createdAt: '' }]);
    expect(html).toContain(`“${'x'.repeat(78)}&amp;&amp;…”`);
    const doc = new DOMParser().parseFromString(html, 'text/html');
    expect(doc.querySelector('.comment-quote')?.textContent).toBe(`“${'x'.repeat(78)}&&…”`);
  });

  it('without comments has no sidebar', () => {
    expect(new DOMParser().parseFromString(betaReaderHtml(payload, []), 'text/html').querySelector('.sidebar')).toBeNull();
  });
});
