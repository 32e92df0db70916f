// The EPUB 3 export: a stored (uncompressed) ZIP with the mimetype first, a
// title page, one XHTML page per chapter, the navigation document and an NCX
// for older readers.
import JSZip from 'jszip';
import { bookLanguage, isRightToLeft } from './language';
import type { ExportChapter, ExportPayload } from './payload';
import { escapeXml as esc } from './xmlText';
import { createPacer } from './yieldToWindow';

export const EPUB_TYPE = 'application/epub+zip';

export const EPUB_STYLESHEET = [
  'body { font-family: Georgia, serif; margin: 5% 8%; line-height: 1.6; }',
  'h1, h2 { font-weight: normal; }',
  '.title-page { text-align: center; margin-top: 20%; }',
  '.book-title { font-size: 2em; margin-bottom: 0.5em; }',
  '.book-author { font-size: 1.2em; color: #555; }',
  '.chapter-title { font-size: 1.5em; margin-top: 2em; border-bottom: 1px solid #ccc; padding-bottom: 0.3em; }',
  '.scene-title { font-size: 1.1em; font-style: italic; margin-top: 1.5em; }',
  'p { margin: 0 0 0.8em; text-indent: 1.5em; }',
  'p:first-of-type { text-indent: 0; }',
].join('\n');

export interface EpubOptions {
  /** The moment written as dcterms:modified and used for the identifier. */
  now?: Date;
  onProgress?: (fraction: number) => void;
}

interface Book {
  title: string;
  lang: string;
  dir: string;
}

export const chapterFileName = (index: number) => `chapter-${String(index + 1).padStart(3, '0')}.xhtml`;

/** A reader's navigation needs text in every entry. */
const chapterLabel = (chapter: ExportChapter, index: number) => chapter.title.trim() || `Chapter ${index + 1}`;

function page(book: Book, title: string, body: string, extraNamespace = ''): string {
  return `<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE html>
<html xmlns="http://www.w3.org/1999/xhtml"${extraNamespace} xml:lang="${book.lang}" lang="${book.lang}"${book.dir}>
<head>
<meta charset="utf-8"/>
<title>${esc(title)}</title>
<link rel="stylesheet" type="text/css" href="stylesheet.css"/>
</head>
<body>
${body}
</body>
</html>
`;
}

function titlePage(book: Book, author: string): string {
  const authorLine = author ? `\n<p class="book-author">${esc(author)}</p>` : '';
  return page(book, book.title, `<div class="title-page">\n<h1 class="book-title">${esc(book.title)}</h1>${authorLine}\n</div>`);
}

function chapterPage(book: Book, chapter: ExportChapter, index: number): string {
  const parts = [`<section class="chapter">`, `<h1 class="chapter-title">${esc(chapter.title)}</h1>`];
  for (const scene of chapter.scenes) {
    parts.push('<section class="scene">');
    if (scene.title) parts.push(`<h2 class="scene-title">${esc(scene.title)}</h2>`);
    for (const p of scene.paragraphs) parts.push(`<p>${esc(p)}</p>`);
    parts.push('</section>');
  }
  parts.push('</section>');
  return page(book, chapterLabel(chapter, index), parts.join('\n'));
}

function navPage(book: Book, chapters: ExportChapter[]): string {
  const items = [
    '<li><a href="title.xhtml">Title Page</a></li>',
    ...chapters.map((c, i) => `<li><a href="${chapterFileName(i)}">${esc(chapterLabel(c, i))}</a></li>`),
  ];
  const body = `<nav epub:type="toc" id="toc">\n<h1>Table of Contents</h1>\n<ol>\n${items.join('\n')}\n</ol>\n</nav>`;
  return page(book, book.title, body, ' xmlns:epub="http://www.idpf.org/2007/ops"');
}

/** UTC to the second, as the package metadata wants it: 2026-03-01T09:30:00Z. */
const modifiedStamp = (now: Date) => now.toISOString().replace(/\.\d{3}Z$/, 'Z');

function packageDocument(book: Book, author: string, id: string, chapters: ExportChapter[], now: Date): string {
  const chapterItems = chapters.map((_, i) => {
    const file = chapterFileName(i);
    return `<item id="${file.replace('.xhtml', '')}" href="${file}" media-type="application/xhtml+xml"/>`;
  });
  const chapterRefs = chapters.map((_, i) => `<itemref idref="${chapterFileName(i).replace('.xhtml', '')}"/>`);
  const direction = isRightToLeft(book.lang) ? ' page-progression-direction="rtl"' : '';
  return `<?xml version="1.0" encoding="utf-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="3.0" unique-identifier="uid" xml:lang="${book.lang}">
<metadata xmlns:dc="http://purl.org/dc/elements/1.1/">
<dc:title>${esc(book.title)}</dc:title>
<dc:creator>${esc(author || 'Unknown Author')}</dc:creator>
<dc:language>${book.lang}</dc:language>
<dc:identifier id="uid">${id}</dc:identifier>
<meta property="dcterms:modified">${modifiedStamp(now)}</meta>
</metadata>
<manifest>
<item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/>
<item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>
<item id="css" href="stylesheet.css" media-type="text/css"/>
<item id="title" href="title.xhtml" media-type="application/xhtml+xml"/>
${chapterItems.join('\n')}
</manifest>
<spine toc="ncx"${direction}>
<itemref idref="title"/>
${chapterRefs.join('\n')}
</spine>
</package>
`;
}

// Without a doctype: EPUB 3 forbids external identifiers in one, and the NCX
// is there only for readers that predate the navigation document.
function ncx(book: Book, id: string, chapters: ExportChapter[]): string {
  const points = [
    `<navPoint id="navPoint-0" playOrder="1"><navLabel><text>Title Page</text></navLabel><content src="title.xhtml"/></navPoint>`,
    ...chapters.map(
      (c, i) =>
        `<navPoint id="navPoint-${i + 1}" playOrder="${i + 2}"><navLabel><text>${esc(chapterLabel(c, i))}</text></navLabel><content src="${chapterFileName(i)}"/></navPoint>`,
    ),
  ];
  return `<?xml version="1.0" encoding="utf-8"?>
<ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1">
<head><meta name="dtb:uid" content="${id}"/></head>
<docTitle><text>${esc(book.title)}</text></docTitle>
<navMap>
${points.join('\n')}
</navMap>
</ncx>
`;
}

const CONTAINER = `<?xml version="1.0" encoding="utf-8"?>
<container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">
<rootfiles>
<rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/>
</rootfiles>
</container>
`;

export async function buildEpub(payload: ExportPayload, author: string, options: EpubOptions = {}): Promise<Blob> {
  const now = options.now ?? new Date();
  const lang = bookLanguage(payload);
  const book: Book = { title: payload.title.trim() || 'Untitled', lang, dir: isRightToLeft(lang) ? ' dir="rtl"' : '' };
  const id = `quillstead-${now.getTime().toString(36)}`;
  const zip = new JSZip();
  // Only file entries, in this order: a reader finds the mimetype at offset 0.
  const add = (name: string, text: string) => zip.file(name, text, { createFolders: false });
  add('mimetype', EPUB_TYPE);
  add('META-INF/container.xml', CONTAINER);
  add('OEBPS/stylesheet.css', EPUB_STYLESHEET);
  add('OEBPS/title.xhtml', titlePage(book, author));
  add('OEBPS/content.opf', packageDocument(book, author, id, payload.chapters, now));
  add('OEBPS/toc.ncx', ncx(book, id, payload.chapters));
  add('OEBPS/nav.xhtml', navPage(book, payload.chapters));
  const pace = createPacer();
  for (const [i, chapter] of payload.chapters.entries()) {
    await pace();
    add(`OEBPS/${chapterFileName(i)}`, chapterPage(book, chapter, i));
    options.onProgress?.(((i + 1) / payload.chapters.length) * 0.5);
  }
  return zip.generateAsync({ type: 'blob', mimeType: EPUB_TYPE, compression: 'STORE' }, (meta) =>
    options.onProgress?.(0.5 + meta.percent / 200),
  );
}
