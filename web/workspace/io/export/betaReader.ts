// The beta-reader copy: the manuscript as one self-contained HTML page with
// the open comments beside it.
import { dbGetComments, type LocalComment } from '../../../data/functions';
import { exportFileName } from '../naming';
import { buildExportPayload, type ExportPayload } from './payload';
import { escapeXml as esc } from './xmlText';

export type BetaCommentMode = 'mine' | 'all' | 'none';

export interface BetaComment {
  id: string;
  text: string;
  quote: string;
  createdAt: string;
}

const QUOTE_LIMIT = 80;

const STYLE = `:root { --gold: #d4a847; --bg: #1a1a1a; --text: #e8e0d0; --muted: #8a8070; --panel: #222; --line: #333; }
* { box-sizing: border-box; margin: 0; padding: 0; }
body { background: var(--bg); color: var(--text); font-family: Georgia, serif; line-height: 1.8; }
.layout { display: flex; min-height: 100vh; }
.manuscript { flex: 1; max-width: 680px; margin: 0 auto; padding: 60px 40px; }
h1.book-title { font-size: 2.4rem; font-weight: 300; color: var(--gold); margin-bottom: 12px; text-align: center; }
.subtitle { text-align: center; color: var(--muted); font-size: .9rem; margin-bottom: 60px; }
.chapter { margin-bottom: 60px; }
h2.chapter-title { font-size: 1.4rem; color: var(--gold); margin-bottom: 28px; padding-bottom: 10px; border-bottom: 1px solid var(--line); }
.scene { margin-bottom: 32px; }
h3.scene-title { font-size: 1rem; color: var(--muted); font-style: italic; margin-bottom: 14px; }
p { margin-bottom: 1em; font-size: 1.05rem; }
.comment-mark { background: rgba(100,180,255,.18); border-bottom: 2px solid rgba(100,180,255,.6); cursor: pointer; }
.sidebar { width: 300px; background: var(--panel); border-left: 1px solid var(--line); padding: 40px 20px; position: sticky; top: 0; height: 100vh; overflow-y: auto; }
.sidebar h2 { font-size: .9rem; color: var(--gold); letter-spacing: .1em; margin-bottom: 20px; }
.comment { background: #2a2a2a; border: 1px solid var(--line); border-radius: 8px; padding: 12px; margin-bottom: 12px; }
.comment-quote { font-size: .8rem; color: var(--muted); font-style: italic; border-left: 2px solid rgba(100,180,255,.5); padding-left: 8px; margin-bottom: 8px; }
.comment-text { font-size: .88rem; }
.comment-date { font-size: .75rem; color: var(--muted); margin-top: 6px; }
.no-comments { color: var(--muted); font-size: .85rem; }
@media (max-width: 900px) { .sidebar { display: none; } .manuscript { max-width: none; } }
@media print { body { background: #fff; color: #000; } .sidebar { display: none; } }`;

/** Open thread roots, by whom the mode keeps. */
export function betaComments(comments: LocalComment[], userId: string, mode: BetaCommentMode): BetaComment[] {
  if (mode === 'none') return [];
  return comments
    .filter((c) => !c.parentId && !c.resolved && !c.deletedAt && (mode === 'all' || c.authorUserId === userId))
    .map((c) => ({ id: c.id, text: c.body, quote: c.anchor?.quote ?? '', createdAt: c.createdAt }));
}

/** Cut before escaping: a cut through "&amp;" would break the markup. */
function quoteLine(quote: string): string {
  const chars = [...quote];
  const cut = chars.length > QUOTE_LIMIT ? `${chars.slice(0, QUOTE_LIMIT).join('')}…` : quote;
  return `“${esc(cut)}”`;
}

const localDate = (iso: string) => {
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? '' : date.toLocaleDateString();
};

export function betaReaderHtml(payload: ExportPayload, comments: BetaComment[], today = new Date()): string {
  const chapters = payload.chapters.map((chapter) => {
    const scenes = chapter.scenes.map((scene) =>
      [
        '<div class="scene">',
        `<h3 class="scene-title">${esc(scene.title)}</h3>`,
        ...scene.paragraphs.map((p) => `<p>${esc(p)}</p>`),
        '</div>',
      ].join('\n'),
    );
    return ['<section class="chapter">', `<h2 class="chapter-title">${esc(chapter.title)}</h2>`, ...scenes, '</section>'].join('\n');
  });
  const sidebar =
    comments.length === 0
      ? ''
      : [
          '<aside class="sidebar">',
          `<h2>COMMENTS (${comments.length})</h2>`,
          ...comments.map((c) =>
            [
              `<div class="comment" id="c-${esc(c.id)}">`,
              `<div class="comment-quote">${quoteLine(c.quote)}</div>`,
              `<div class="comment-text">${esc(c.text)}</div>`,
              `<div class="comment-date">${esc(localDate(c.createdAt))}</div>`,
              '</div>',
            ].join('\n'),
          ),
          '</aside>',
        ].join('\n');
  return `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="UTF-8">
<meta name="viewport" content="width=device-width, initial-scale=1.0">
<title>${esc(payload.title)} — Beta Reader Copy</title>
<style>
${STYLE}
</style>
</head>
<body>
<div class="layout">
<main class="manuscript">
<h1 class="book-title">${esc(payload.title)}</h1>
<p class="subtitle">Beta Reader Copy — ${esc(today.toLocaleDateString())}</p>
${chapters.join('\n')}
</main>
${sidebar}
</div>
</body>
</html>
`;
}

export async function buildBetaReaderHtml(
  projectId: string,
  title: string,
  userId: string,
  mode: BetaCommentMode,
): Promise<{ html: string; filename: string }> {
  const payload = await buildExportPayload(projectId, title);
  const comments = betaComments(dbGetComments(projectId), userId, mode);
  return { html: betaReaderHtml(payload, comments), filename: exportFileName(title, 'html', '-beta-reader') };
}
