// A .docx manuscript through mammoth: Title names the book, Heading 1 opens a
// chapter, Heading 2 a scene; other paragraphs are the open scene's text. The
// converter's HTML is read in an inert document and only its text is kept.
import mammoth from 'mammoth';
import { checkDocxSize, DOCX_LIMITS } from './docxLimits';
import { ImportError, type ImportChapter, type ImportPreview } from './importError';

const STYLE_MAP = [
  "p[style-name='Title'] => h1:fresh",
  "p[style-name='Heading 1'] => h2:fresh",
  "p[style-name='Heading 2'] => h3:fresh",
  "p[style-name='Heading 3'] => h4:fresh",
];

const titleFromFileName = (name: string) => name.replace(/\.docx$/i, '').trim() || 'Untitled Import';

async function toHtml(bytes: ArrayBuffer): Promise<string> {
  try {
    // The browser build of mammoth reads `arrayBuffer`, its Node build (the tests) `buffer`.
    const input = { arrayBuffer: bytes, buffer: bytes } as { arrayBuffer: ArrayBuffer };
    const result = await mammoth.convertToHtml(input, { styleMap: STYLE_MAP, externalFileAccess: false });
    return result.value;
  } catch (error) {
    throw new ImportError('parse-error', `Could not read .docx: ${error instanceof Error ? error.message : String(error)}`);
  }
}

export async function parseDocx(bytes: ArrayBuffer, fileName: string, limits = DOCX_LIMITS): Promise<ImportPreview> {
  if (bytes.byteLength === 0) throw new ImportError('empty-file', 'File is empty');
  await checkDocxSize(bytes, limits);
  const html = await toHtml(bytes);
  if (!html.trim()) throw new ImportError('parse-error', 'Document has no readable content');

  // An inert document: nothing in it loads or runs.
  const body = new DOMParser().parseFromString(`<!DOCTYPE html><body>${html}</body>`, 'text/html').body;
  let title = titleFromFileName(fileName);
  const chapters: ImportChapter[] = [];
  const texts: string[] = [];
  let chapter: ImportChapter | null = null;
  let scene: { title: string; content: string } | null = null;

  const openChapter = (name: string) => {
    chapter = { title: name, scenes: [] };
    chapters.push(chapter);
    scene = null;
    return chapter;
  };
  for (const element of Array.from(body.children)) {
    const text = (element.textContent ?? '').trim();
    if (!text) continue;
    texts.push(text);
    const tag = element.tagName.toLowerCase();
    if (tag === 'h1') {
      title = text;
    } else if (tag === 'h2') {
      openChapter(text);
    } else if (tag === 'h3') {
      const into: ImportChapter = chapter ?? openChapter(`Chapter ${chapters.length + 1}`);
      scene = { title: text, content: '' };
      into.scenes.push(scene);
    } else {
      const into: ImportChapter = chapter ?? openChapter(`Chapter ${chapters.length + 1}`);
      if (!scene) {
        scene = { title: `Scene ${into.scenes.length + 1}`, content: '' };
        into.scenes.push(scene);
      }
      const open: { content: string } = scene;
      open.content = open.content ? `${open.content}\n\n${text}` : text;
    }
  }
  if (chapters.length === 0) {
    chapters.push({ title: 'Chapter 1', scenes: [{ title: 'Scene 1', content: texts.join('\n\n') }] });
  }
  for (const c of chapters) if (c.scenes.length === 0) c.scenes.push({ title: 'Scene 1', content: '' });
  return { title, chapters, format: 'docx' };
}
