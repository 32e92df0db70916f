// The compact context as text within a character budget: each kind of
// material gets a share of the room by focus, and lines are taken in order
// until the next one does not fit.
import type { CompactContext } from './compact';
import { focusProfile } from './compact';
import type { ResolvedMention } from './mentions';
import { cut } from './plainText';

export const DEFAULT_CONTEXT_BUDGET = 3000;

/** Lines in order while they fit; the first that does not ends the section. */
function takeLines(lines: readonly string[], limit: number): string[] {
  const taken: string[] = [];
  let used = 0;
  for (const line of lines) {
    if (used + line.length + 1 > limit) break;
    taken.push(line);
    used += line.length + 1;
  }
  return taken;
}

const mentionLine = (m: ResolvedMention) => `- @${m.kind}:${m.label} ${JSON.stringify(m.payload)}`;

/** The long text of a mention (a scene excerpt, a description) gives way so its line fits. */
const CUTTABLE_FIELDS = ['excerpt', 'description'];

function fitMention(mention: ResolvedMention, room: number): string | null {
  const whole = mentionLine(mention);
  if (whole.length + 1 <= room) return whole;
  const field = CUTTABLE_FIELDS.find((f) => typeof mention.payload[f] === 'string');
  if (!field) return null;
  const text = mention.payload[field] as string;
  const withText = (n: number) => mentionLine({ ...mention, payload: { ...mention.payload, [field]: n > 0 ? cut(text, n) : '' } });
  // JSON escapes make the line longer than the text, so shrink until it fits.
  let n = text.length;
  let line = withText(n);
  while (line.length + 1 > room && n > 0) {
    n = Math.max(0, n - (line.length + 1 - room));
    line = withText(n);
  }
  return line.length + 1 <= room ? line : null;
}

function takeMentions(mentions: readonly ResolvedMention[], limit: number): string[] {
  const taken: string[] = [];
  let used = 0;
  for (const mention of mentions) {
    const line = fitMention(mention, limit - used);
    if (line === null) break;
    taken.push(line);
    used += line.length + 1;
  }
  return taken;
}

const section = (title: string, lines: readonly string[]) => `${title}\n${lines.join('\n')}`;

export function formatCompactContext(ctx: CompactContext, focus?: string, budget = DEFAULT_CONTEXT_BUDGET): string {
  const room = Math.floor(0.88 * budget);
  const { weights } = focusProfile(focus);
  const limit = (weight: number) => Math.floor(room * weight);

  const header = [`Project: "${ctx.project.title}"${ctx.project.genre ? ` (${ctx.project.genre})` : ''}`, `Words: ${ctx.project.wordCount}`];
  if (ctx.project.activeCanvasName) header.push(`Active canvas: ${ctx.project.activeCanvasName}`);
  const sections = [header.join('\n')];

  const scenes = takeLines(
    ctx.scenes.map((s) => `- Act ${s.act ?? 1}: "${s.title}" [${s.status || 'draft'}] ${s.excerpt}`),
    limit(weights.scene),
  );
  if (scenes.length) sections.push(section('Scenes:', scenes));

  const codex = takeLines(
    ctx.codex.map((e) => (e.description.trim() ? `- [${e.type}] ${e.name}: ${e.description}` : `- [${e.type}] ${e.name}`)),
    limit(weights.codex),
  );
  sections.push(section('Codex:', codex.length ? codex : ['- (no entries)']));

  const canvasLimit = limit(weights.canvas);
  const nodes = takeLines(
    ctx.canvas.nodes.map((n) => `- (${n.type}) ${n.label}: ${n.description} @(${Math.round(n.position.x)},${Math.round(n.position.y)})`),
    Math.floor(0.7 * canvasLimit),
  );
  const links = takeLines(
    ctx.canvas.edges.map((e) => `- ${e.source} → ${e.target}${e.label ? ` (${e.label})` : ''}`),
    Math.floor(0.3 * canvasLimit),
  );
  if (nodes.length || links.length) {
    const body = nodes.length ? nodes : ['(no nodes)'];
    sections.push(links.length ? `${section('Canvas:', body)}\n${section('Links:', links)}` : section('Canvas:', body));
  }

  const planning = takeLines(
    ctx.planning.map((row) => `- ${row.name}: ${row.placements.length ? row.placements.map((p) => `${p.sceneId}@${p.offset}+${p.span}`).join(', ') : '(empty)'}`),
    limit(weights.planning),
  );
  if (planning.length) sections.push(section('Planning:', planning));

  const mentions = takeMentions(ctx.mentions, limit(weights.mentions));
  if (mentions.length) sections.push(section('Mentions:', mentions));

  if (ctx.sceneText && ctx.sceneText.trim()) sections.push(section('Scene text:', [cut(ctx.sceneText, Math.floor(0.12 * budget))]));

  return sections.join('\n\n').trim() || header[0];
}
