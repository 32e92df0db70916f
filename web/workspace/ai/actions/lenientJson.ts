// Finding the JSON in a model's reply: the first fenced block first, then
// the first balanced object or array that parses, so prose around it (or a
// "[Chapter 2]" before it) does not hide it.

const FENCE = /```(?:json)?[^\S\n]*\n?([\s\S]*?)```/i;
const OPENERS: Readonly<Record<string, string>> = { '{': '}', '[': ']' };
/** Enough for any reply; a reply full of brackets stops being searched. */
const MAX_STARTS = 400;

/** The end of the bracketed span that opens at `start`, strings skipped; -1 when it never closes. */
function closingIndex(text: string, start: number): number {
  const stack: string[] = [];
  let inString = false;
  for (let i = start; i < text.length; i += 1) {
    const ch = text[i];
    if (inString) {
      if (ch === '\\') i += 1;
      else if (ch === '"') inString = false;
      continue;
    }
    if (ch === '"') inString = true;
    else if (OPENERS[ch]) stack.push(OPENERS[ch]);
    else if (ch === '}' || ch === ']') {
      if (stack.pop() !== ch) return -1;
      if (!stack.length) return i;
    }
  }
  return -1;
}

function* balancedValues(text: string): Generator<unknown> {
  let starts = 0;
  for (let i = 0; i < text.length && starts < MAX_STARTS; i += 1) {
    if (!OPENERS[text[i]]) continue;
    starts += 1;
    const end = closingIndex(text, i);
    if (end < 0) continue;
    try {
      yield JSON.parse(text.slice(i, end + 1));
      i = end;
    } catch {
      // Not JSON (prose in brackets): look inside and after it.
    }
  }
}

/** Every JSON value the reply offers, most likely first. */
export function* jsonCandidates(reply: string): Generator<unknown> {
  const text = reply.trim();
  const fenced = FENCE.exec(text)?.[1]?.trim();
  if (fenced !== undefined) {
    try {
      yield JSON.parse(fenced);
    } catch {
      yield* balancedValues(fenced);
    }
  }
  yield* balancedValues(text);
}

/** The first JSON value of the reply; throws when there is none. */
export function lenientJson(reply: string): unknown {
  for (const value of jsonCandidates(reply)) return value;
  return JSON.parse(reply.trim());
}
