// Every export opened by the real reader of its format.
import { afterAll, describe, expect, it } from 'vitest';
import { fixturePayload, LONG_PARAGRAPH, MARKUP, readPdfFonts, run, scratch } from '../testFixtures';
import { buildDocx } from './docx';
import { buildEpub } from './epub';
import { payloadToMarkdownText } from './markdownText';
import { buildPdfBytes } from './pdf';

const files = scratch();
afterAll(files.cleanup);

interface PandocNode {
  t: string;
  c?: unknown;
}

/** Pandoc's document as [kind, text] pairs: headers with their level, paragraphs, and marked runs. */
function pandocBlocks(json: string): { blocks: [string, string][]; meta: Record<string, unknown> } {
  const doc = JSON.parse(json) as { blocks: PandocNode[]; meta: Record<string, unknown> };
  const inline = (nodes: PandocNode[]): string =>
    nodes
      .map((n) => {
        if (n.t === 'Str') return n.c as string;
        if (n.t === 'Space' || n.t === 'SoftBreak') return ' ';
        if (n.t === 'Strong') return `**${inline(n.c as PandocNode[])}**`;
        if (n.t === 'Emph') return `_${inline(n.c as PandocNode[])}_`;
        if (n.t === 'Quoted') {
          const [kind, content] = n.c as [{ t: string }, PandocNode[]];
          const mark = kind.t === 'DoubleQuote' ? '"' : "'";
          return `${mark}${inline(content)}${mark}`;
        }
        return '';
      })
      .join('');
  const walk = (b: PandocNode): [string, string][] => {
    if (b.t === 'Div') return (b.c as [unknown, PandocNode[]])[1].flatMap(walk);
    if (b.t === 'Header') {
      const [level, , content] = b.c as [number, unknown, PandocNode[]];
      return [[`h${level}`, inline(content)]];
    }
    if (b.t === 'Para' || b.t === 'Plain') return [['p', inline(b.c as PandocNode[])]];
    return [];
  };
  const blocks = doc.blocks.flatMap(walk);
  return { blocks, meta: doc.meta };
}

const metaText = (meta: Record<string, unknown>, key: string) => {
  const value = meta[key] as { c: PandocNode[] } | undefined;
  return (value?.c ?? []).map((n) => (n.t === 'Str' ? n.c : n.t === 'Space' ? ' ' : '')).join('');
};

describe('EPUB', () => {
  it('passes epubcheck and keeps its texts, language and order', { timeout: 120_000 }, async () => {
    const payload = fixturePayload();
    const path = await files.write('book.epub', await buildEpub(payload, 'Ann & "Bo"', { now: new Date('2026-03-01T09:30:15.250Z') }));
    // Debian's epubcheck is an executable jar; Java runs it wherever no binfmt handler is set up.
    const check = await run('java', ['-jar', '/usr/share/java/epubcheck.jar', '--quiet', path]).then(
      () => ({ ok: true, out: '' }),
      (e: { stdout?: string; stderr?: string }) => ({ ok: false, out: `${e.stdout ?? ''}${e.stderr ?? ''}` }),
    );
    expect(check.out).toBe('');
    expect(check.ok).toBe(true);

    const { stdout } = await run('pandoc', ['-f', 'epub', '-t', 'json', path], { maxBuffer: 1 << 26 });
    const { blocks } = pandocBlocks(stdout);
    const texts = blocks.map(([, text]) => text);
    const order = ['Chapter & One', 'Opening', MARKUP, LONG_PARAGRAPH, 'Pasted control', 'Empty scene', 'Глава вторая', 'Привіт, світе! Їжак і ґанок.', '你好世界，这是一个测试。', 'مرحبا بالعالم'];
    const positions = order.map((text) => texts.indexOf(text));
    expect(positions.every((p) => p >= 0), JSON.stringify(texts.slice(0, 20))).toBe(true);
    expect([...positions].sort((a, b) => a - b)).toEqual(positions);
  });

  it('names one modification time and the language of the text', async () => {
    const JSZip = (await import('jszip')).default;
    const ukrainian = { title: 'Зима', chapters: [{ title: 'Розділ', scenes: [{ title: 'Сцена', paragraphs: ['Їжак і ґанок, ще трохи тексту.'], richBlocks: [] }] }] };
    const zip = await JSZip.loadAsync(await (await buildEpub(ukrainian, '', { now: new Date('2026-03-01T09:30:15Z') })).arrayBuffer());
    const opf = await zip.file('OEBPS/content.opf')!.async('string');
    expect(opf.match(/dcterms:modified/g)).toHaveLength(1);
    expect(opf).toContain('<meta property="dcterms:modified">2026-03-01T09:30:15Z</meta>');
    expect(opf).toContain('<dc:language>uk</dc:language>');
    expect(opf).toContain('<dc:creator>Unknown Author</dc:creator>');
    const chapter = await zip.file('OEBPS/chapter-001.xhtml')!.async('string');
    expect(chapter).toContain('xml:lang="uk"');
    expect(chapter).toContain('<link rel="stylesheet" type="text/css" href="stylesheet.css"/>');
    expect(Object.keys(zip.files)[0]).toBe('mimetype');
    expect(await zip.file('OEBPS/title.xhtml')!.async('string')).not.toContain('book-author');
  });
});

describe('DOCX', () => {
  it('reads back in order with its styles, bold and italics', async () => {
    const path = await files.write('book.docx', await buildDocx(fixturePayload()));
    const { stdout } = await run('pandoc', ['-f', 'docx', '-t', 'json', path], { maxBuffer: 1 << 26 });
    const { blocks, meta } = pandocBlocks(stdout);
    // Pandoc reads the Title style as the document title and Heading n as header level n.
    expect(metaText(meta, 'title')).toBe('The <Book> & "Friends"');
    expect(blocks.slice(0, 10)).toEqual([
      ['h1', 'Chapter & One'],
      ['h2', 'Opening'],
      ['p', 'Plain **bold words** and _italic words_.'],
      ['h3', 'Inner heading one'],
      ['p', MARKUP],
      ['h4', 'Inner heading two'],
      ['h4', 'Inner heading three'],
      ['p', LONG_PARAGRAPH],
      ['p', 'Pasted control'],
      ['h2', 'Empty scene'],
    ]);
    expect(blocks.slice(10)).toEqual([
      ['h1', 'Глава вторая'],
      ['h2', 'Сцена'],
      ['p', 'Привіт, світе! Їжак і ґанок.'],
      ['p', 'Зима близко.'],
      ['h2', '场景'],
      ['p', '你好世界，这是一个测试。'],
      ['h2', 'مشهد'],
      ['p', 'مرحبا بالعالم'],
    ]);
  });
});

describe('PDF', () => {
  // Embedding the CJK font is a few seconds of work on a loaded machine.
  const PDF_TIME = 120_000;

  it('is A4 with a page per chapter after the title page, embedded fonts and every script readable', { timeout: PDF_TIME }, async () => {
    const bytes = await buildPdfBytes(fixturePayload(), 'Ann', readPdfFonts());
    const path = await files.write('book.pdf', bytes);
    const info = (await run('pdfinfo', [path])).stdout;
    expect(info).toMatch(/Page size:\s+595\.2\d* x 841\.8\d* pts \(A4\)/);
    // Title page; chapter one, whose long paragraph runs onto a second page; chapter two on a page of its own.
    expect(Number(/Pages:\s+(\d+)/.exec(info)?.[1])).toBe(4);
    const lastPage = (await run('pdftotext', ['-f', '4', '-l', '4', '-enc', 'UTF-8', path, '-'])).stdout.trim();
    expect(lastPage.startsWith('Глава вторая')).toBe(true);

    const fonts = (await run('pdffonts', [path])).stdout.split('\n').slice(2).filter(Boolean);
    expect(fonts.length).toBeGreaterThan(0);
    // name type encoding emb sub uni object ID: every font embedded (whole or as a subset), with a Unicode map.
    for (const line of fonts) expect(line, line).toMatch(/\s+yes\s+(yes|no)\s+yes\s+\d+\s+\d+\s*$/);
    expect(fonts.some((l) => !/Helvetica|Times|Courier/.test(l))).toBe(true);

    const text = (await run('pdftotext', ['-enc', 'UTF-8', path, '-'])).stdout.replace(/\s+/g, ' ');
    for (const expected of ['The <Book> & "Friends"', 'Ann', 'bold words', MARKUP, 'Привіт, світе! Їжак і ґанок.', 'Зима близко.', 'Inner heading three', 'word399']) {
      expect(text).toContain(expected);
    }
    expect(text).toContain('你好世界，这是一个测试。');
    // Arabic is drawn as its joined letter forms; they read back as the same letters.
    expect(text.normalize('NFKC').replace(/[\u202A-\u202E]/g, '')).toContain('مرحبا بالعالم');
  });

  it('without a pen name has no author line', { timeout: PDF_TIME }, async () => {
    const payload = { title: 'Alone', chapters: [{ title: 'One', scenes: [{ title: '', paragraphs: ['Text.'], richBlocks: [] }] }] };
    const path = await files.write('alone.pdf', await buildPdfBytes(payload, '', readPdfFonts(false)));
    const firstPage = (await run('pdftotext', ['-f', '1', '-l', '1', path, '-'])).stdout;
    expect(firstPage.replace(/\s+/g, ' ').trim()).toBe('Alone 1');
  });
});

describe('Markdown text', () => {
  it('gives pandoc the book, chapters and scenes as headings, with inner headings below them', async () => {
    const path = await files.write('book.md', payloadToMarkdownText(fixturePayload()));
    // Read as text, not HTML: "<Book>" is part of the title.
    const { stdout } = await run('pandoc', ['-f', 'markdown-raw_html', '-t', 'json', path], { maxBuffer: 1 << 26 });
    const headers = pandocBlocks(stdout).blocks.filter(([kind]) => kind.startsWith('h'));
    expect(headers).toEqual([
      ['h1', 'The <Book> & "Friends"'],
      ['h2', 'Chapter & One'],
      ['h3', 'Opening'],
      ['h4', 'Inner heading one'],
      ['h5', 'Inner heading two'],
      ['h6', 'Inner heading three'],
      ['h3', 'Empty scene'],
      ['h2', 'Глава вторая'],
      ['h3', 'Сцена'],
      ['h3', '场景'],
      ['h3', 'مشهد'],
    ]);
  });
});
