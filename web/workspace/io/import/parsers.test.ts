// The import parsers: what the preview shows for each kind of file, and the
// texts of the files they refuse.
import { afterAll, describe, expect, it } from 'vitest';
import { run, scratch } from '../testFixtures';
import { parseDocx } from './docx';
import { ImportError, type ImportPreview } from './importError';
import { parseMarkdown } from './markdown';
import { parseImportFile } from './parseImportFile';
import { parsePlainText } from './plainText';

/** Chapter titles with their scenes as "title: content". */
const outline = (preview: ImportPreview) =>
  preview.chapters.map((c) => [c.title, c.scenes.map((s) => `${s.title}: ${s.content}`)]);

describe('Markdown', () => {
  it.each([
    {
      name: 'a chapter heading followed by scene headings has no empty Scene 1',
      text: '# Book\n\n## One\n\n### Arrival\nRain.\n\n### Night\nDark.',
      title: 'Book',
      chapters: [['One', ['Arrival: Rain.', 'Night: Dark.']]],
    },
    {
      name: 'text right under a chapter heading stays in its Scene 1',
      text: '# Book\n## One\nOpening line.\n### Later\nMore.',
      title: 'Book',
      chapters: [['One', ['Scene 1: Opening line.', 'Later: More.']]],
    },
    {
      name: 'a chapter with nothing in it keeps one empty scene',
      text: '## Empty\n## Full\nText.',
      title: 'Untitled Import',
      chapters: [['Empty', ['Scene 1: ']], ['Full', ['Scene 1: Text.']]],
    },
    {
      name: 'CR LF and lone CR end lines',
      text: '# Book\r\n## One\r\n### A\r\nFirst.\r\rSecond.\r### B\rThird.',
      title: 'Book',
      chapters: [['One', ['A: First.\n\nSecond.', 'B: Third.']]],
    },
    {
      name: 'lines before the first chapter and scene headings outside a chapter are dropped',
      text: 'Preface.\n### Stray\n# Book\n## One\nIn.',
      title: 'Book',
      chapters: [['One', ['Scene 1: In.']]],
    },
    {
      name: 'without chapters every line but headings is one scene',
      text: '# Notes\nfirst\n#tag\nsecond',
      title: 'Notes',
      chapters: [['Chapter 1', ['Scene 1: first\nsecond']]],
    },
    {
      name: 'deeper headings are scene text, not structure',
      text: '## One\n### S\n#### Inside\nText.',
      title: 'Untitled Import',
      chapters: [['One', ['S: #### Inside\nText.']]],
    },
  ])('$name', ({ text, title, chapters }) => {
    const preview = parseMarkdown(text);
    expect(preview.format).toBe('markdown');
    expect(preview.title).toBe(title);
    expect(outline(preview)).toEqual(chapters);
  });
});

describe('plain text', () => {
  const blocks = (n: number) => Array.from({ length: n }, (_, i) => `Block ${i + 1}.`);

  it.each([
    { name: 'the first block is the title, cut to 80 characters', text: `${'T'.repeat(90)}\n\nBody.`, title: 'T'.repeat(80), chapters: [['Chapter 1', ['Scene 1: Body.']]] },
    { name: 'CR LF pairs part blocks like line feeds', text: 'Title\r\n\r\nOne.\r\n\r\nTwo.', title: 'Title', chapters: [['Chapter 1', ['Scene 1: One.\n\nTwo.']]] },
    { name: 'a title alone gives one empty scene', text: '  Only a title  ', title: 'Only a title', chapters: [['Chapter 1', ['Scene 1: ']]] },
    {
      name: 'blocks go twenty to a chapter',
      text: ['Book', ...blocks(25)].join('\n\n'),
      title: 'Book',
      chapters: [
        ['Chapter 1', [`Scene 1: ${blocks(20).join('\n\n')}`]],
        ['Chapter 2', [`Scene 1: ${blocks(25).slice(20).join('\n\n')}`]],
      ],
    },
  ])('$name', ({ text, title, chapters }) => {
    const preview = parsePlainText(text);
    expect([preview.format, preview.title]).toEqual(['plaintext', title]);
    expect(outline(preview)).toEqual(chapters);
  });
});

describe('choosing the parser by the file name', () => {
  const file = (name: string, text: string) => new File([text], name);

  it.each([
    { name: 'notes.rtf', text: 'text', kind: 'unsupported-format', message: 'Unsupported format: .rtf' },
    { name: 'README', text: 'text', kind: 'unsupported-format', message: 'Unsupported format: .' },
    { name: 'blank.md', text: ' \n\t\n', kind: 'empty-file', message: 'File is empty' },
    { name: 'blank.rtf', text: '  ', kind: 'empty-file', message: 'File is empty' },
    { name: 'data.json', text: '{ not json', kind: 'parse-error', message: 'Invalid JSON' },
    { name: 'data.json', text: '{"chapters": []}', kind: 'parse-error', message: 'Not a Quillstead backup (missing projects array)' },
    { name: 'empty.docx', text: '', kind: 'empty-file', message: 'File is empty' },
  ])('$name with "$text" is refused: $message', async ({ name, text, kind, message }) => {
    const error = await parseImportFile(file(name, text)).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(ImportError);
    expect([(error as ImportError).kind, (error as ImportError).message]).toEqual([kind, message]);
  });

  it('reads the extension in any case, and a JSON data file as its projects, chapters and scenes', async () => {
    expect((await parseImportFile(file('Book.MD', '## One\nText.'))).format).toBe('markdown');
    expect((await parseImportFile(file('book.markdown', '## One'))).format).toBe('markdown');
    expect((await parseImportFile(file('book.txt', 'Title'))).format).toBe('plaintext');
    expect((await parseImportFile(file('notes.txt', '# Not a heading\n\nJust text.'))).format).toBe('plaintext');
    // The program's own text export comes back with its chapters.
    const exported = await parseImportFile(file('Book.txt', '# Book\r\n\r\n## One\r\n\r\n### A\r\n\r\nText.'));
    expect([exported.format, exported.title, outline(exported)]).toEqual(['markdown', 'Book', [['One', ['A: Text.']]]]);
    const data = {
      projects: [{ id: 'p', title: 'Saved Book' }],
      chapters: [{ id: 'c1', title: 'One' }, { id: 'c2' }],
      scenes: [{ id: 's1', chapterId: 'c1', title: 'Start' }, { id: 's2', chapterId: 'c2' }, { id: 's3', chapterId: 'c1', title: 'End' }],
    };
    const preview = await parseImportFile(file('backup.json', JSON.stringify(data)));
    expect(preview.format).toBe('json-backup');
    expect(preview.title).toBe('Saved Book');
    expect(outline(preview)).toEqual([['One', ['Start: ', 'End: ']], ['Chapter', ['Scene: ']]]);
    expect((await parseImportFile(file('backup.json', '{"projects": []}'))).title).toBe('Imported Backup');
  });
});

describe('DOCX', () => {
  const files = scratch();
  afterAll(files.cleanup);

  /** A .docx written by pandoc from Markdown: its title is the Title style, headings Heading 1, 2, ... */
  async function pandocDocx(name: string, markdown: string): Promise<ArrayBuffer> {
    const source = await files.write(`${name}.md`, markdown);
    const target = source.replace(/\.md$/, '.docx');
    await run('pandoc', ['-f', 'markdown-raw_html', '-o', target, source]);
    const { readFileSync } = await import('node:fs');
    const bytes = readFileSync(target);
    return bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer;
  }

  it('reads the title, chapters, scenes and text of a document pandoc wrote', { timeout: 60_000 }, async () => {
    const bytes = await pandocDocx(
      'novel',
      '---\ntitle: Winter <Tale> & Co\n---\n\n# First\n\n## Arrival\n\nRain on **the** glass.\n\nSecond paragraph.\n\n# Second\n\nNo scene heading here.\n\n## 夜\n\nТекст.',
    );
    const preview = await parseDocx(bytes, 'novel.docx');
    expect(preview.format).toBe('docx');
    expect(preview.title).toBe('Winter <Tale> & Co');
    expect(outline(preview)).toEqual([
      ['First', ['Arrival: Rain on the glass.\n\nSecond paragraph.']],
      ['Second', ['Scene 1: No scene heading here.', '夜: Текст.']],
    ]);
  });

  it('with only Heading 1 gives a chapter per heading, its text in Scene 1; without a title it is named after the file', { timeout: 60_000 }, async () => {
    const preview = await parseDocx(await pandocDocx('plain', '# One\n\nAlpha.\n\nBeta.\n\n# Two\n\n# Three\n\nGamma.'), 'My Draft.DOCX');
    expect(preview.title).toBe('My Draft');
    expect(outline(preview)).toEqual([
      ['One', ['Scene 1: Alpha.\n\nBeta.']],
      ['Two', ['Scene 1: ']],
      ['Three', ['Scene 1: Gamma.']],
    ]);
  });

  it('refuses what is not a document, and a file that unpacks past the cap', { timeout: 60_000 }, async () => {
    const notZip = new TextEncoder().encode('plain text, not a zip').buffer as ArrayBuffer;
    await expect(parseDocx(notZip, 'x.docx')).rejects.toMatchObject({ kind: 'parse-error', message: expect.stringMatching(/^Could not read \.docx: /) });
    const JSZip = (await import('jszip')).default;
    const bomb = await new JSZip().file('word/document.xml', '0'.repeat(2_000_000)).generateAsync({ type: 'arraybuffer', compression: 'DEFLATE' });
    expect(bomb.byteLength).toBeLessThan(50_000);
    await expect(parseDocx(bomb, 'bomb.docx', { fileBytes: 1_000_000, unzippedBytes: 1_000_000 })).rejects.toMatchObject({
      kind: 'parse-error',
      message: 'Could not read .docx: the unpacked document is larger than 1 MB',
    });
    await expect(parseDocx(bomb, 'big.docx', { fileBytes: 1_000, unzippedBytes: 1e9 })).rejects.toMatchObject({
      message: 'Could not read .docx: the file is larger than 0 MB',
    });
  });

  it('keeps markup in the document as text; nothing of it is run', { timeout: 60_000 }, async () => {
    const bytes = await pandocDocx('markup', '# One\n\n`<img src=x onerror="window.__ran=1">` and <b>tags</b>');
    const preview = await parseDocx(bytes, 'markup.docx');
    expect(preview.chapters[0].scenes[0].content).toContain('<img src=x onerror="window.__ran=1">');
    expect((window as unknown as { __ran?: number }).__ran).toBeUndefined();
  });
});
