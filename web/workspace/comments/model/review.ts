// The AI review's prompt and the reading of its answer. The answer comes
// from an outside service: items are plain values checked field by field
// and are only ever shown and inserted as text.
export const REVIEW_CATEGORIES = ['plot', 'style', 'factcheck', 'dialogue', 'continuity'] as const;
export type ReviewCategory = (typeof REVIEW_CATEGORIES)[number];
export const REVIEW_FOCUSES = ['all', ...REVIEW_CATEGORIES] as const;
export type ReviewFocus = (typeof REVIEW_FOCUSES)[number];

export const MAX_REVIEW_ITEMS = 20;
export const MAX_REVIEW_CHARS = 64000;

export interface ReviewItem {
  quote: string;
  category: ReviewCategory;
  body: string;
  suggestedReplace?: string;
}

const FOCUS_INSTRUCTIONS: Record<ReviewFocus, string> = {
  all: 'Cover any issue you find: plot, style, factual accuracy, dialogue, and continuity.',
  plot: 'Focus on PLOT: pacing, stakes, motivation, structure, and logic of events.',
  style: 'Focus on STYLE: prose quality, word repetition, clarity, rhythm, and tone.',
  factcheck: 'Focus on FACTUAL accuracy: real-world facts, internal world rules, and plausibility.',
  dialogue: 'Focus on DIALOGUE: voice distinctiveness, naturalness, and attribution.',
  continuity: 'Focus on CONTINUITY: contradictions with earlier details (names, appearance, timeline, objects).',
};

export function buildReviewSystemPrompt(focus: string = 'all'): string {
  const instruction = FOCUS_INSTRUCTIONS[(REVIEW_FOCUSES as readonly string[]).includes(focus) ? (focus as ReviewFocus) : 'all'];
  return [
    'You are an experienced developmental editor reviewing a single scene of a novel.',
    instruction,
    '',
    'Return ONLY a JSON array (no prose, no markdown fences) of at most',
    '20 comment objects. Each object has:',
    '  - "quote": a SHORT verbatim substring copied EXACTLY from the scene that the comment is about (5-160 chars).',
    '  - "category": one of "plot" | "style" | "factcheck" | "dialogue" | "continuity".',
    '  - "body": a concise, specific, actionable note (1-3 sentences).',
    '  - "suggestedReplace": OPTIONAL. A concrete rewrite of the quoted span. Omit unless you have a confident, drop-in replacement.',
    '',
    'Rules:',
    '  - Each quote MUST appear verbatim in the scene text. Do not paraphrase quotes.',
    '  - Prefer fewer, high-value comments over many trivial ones.',
    '  - Do not comment on the same span twice.',
    '  - If the scene is clean, return an empty array [].',
  ].join('\n');
}

/** The first JSON array in the text, cut where its bracket closes (brackets inside strings don't count). */
function firstArrayText(answer: string): string | null {
  const start = answer.indexOf('[');
  if (start < 0) return null;
  let depth = 0;
  let inString = false;
  for (let i = start; i < answer.length; i += 1) {
    const ch = answer[i];
    if (inString) {
      if (ch === '\\') i += 1;
      else if (ch === '"') inString = false;
    } else if (ch === '"') inString = true;
    else if (ch === '[') depth += 1;
    else if (ch === ']' && --depth === 0) return answer.slice(start, i + 1);
  }
  return null;
}

const nonEmptyText = (value: unknown): value is string => typeof value === 'string' && value.trim() !== '';

export function parseReviewItems(answer: string): ReviewItem[] {
  const unfenced = answer.trim().replace(/^```(?:json)?\s*/i, '').replace(/\s*```$/, '');
  const arrayText = firstArrayText(unfenced);
  if (!arrayText) return [];
  let parsed: unknown;
  try {
    parsed = JSON.parse(arrayText);
  } catch {
    return [];
  }
  if (!Array.isArray(parsed)) return [];
  const items: ReviewItem[] = [];
  for (const entry of parsed) {
    if (!entry || typeof entry !== 'object') continue;
    const { quote, body, category, suggestedReplace } = entry as Record<string, unknown>;
    if (!nonEmptyText(quote) || !nonEmptyText(body) || !(REVIEW_CATEGORIES as readonly unknown[]).includes(category)) continue;
    items.push({ quote, body, category: category as ReviewCategory, ...(nonEmptyText(suggestedReplace) ? { suggestedReplace } : {}) });
    if (items.length === MAX_REVIEW_ITEMS) break;
  }
  return items;
}

export class AiReviewUnavailableError extends Error {
  constructor() {
    super('no AI provider configured');
    this.name = 'AiReviewUnavailableError';
  }
}

export class AiReviewSceneTooLargeError extends Error {
  constructor(readonly chars: number) {
    super(`scene too large: ${chars} > ${MAX_REVIEW_CHARS}`);
    this.name = 'AiReviewSceneTooLargeError';
  }
}
