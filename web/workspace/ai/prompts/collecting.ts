// The collecting prompt builders: they wait for the whole answer and read a
// list out of it (feedback items, ideas) or a short title.
import logger from '../../../platform/logger';
import { BillingError, checkAvailability, UNAVAILABLE_MESSAGES } from '../client';
import { builderClient } from './streaming';
import { BRAINSTORM_SYSTEM, CHAT_TITLE_SYSTEM, CONSISTENCY_SYSTEM, FEEDBACK_SYSTEM } from './defaultSystemPrompts';
import { asError } from './result';

export interface FeedbackItem {
  category: string;
  issue: string;
  suggestion: string;
  [extra: string]: unknown;
}

/** Items, or why there are none: a failure is never an item that can be inserted. */
export interface CollectResult<T> {
  items: T[];
  error: Error | null;
}

async function unavailableError(): Promise<Error | null> {
  const availability = await checkAvailability(builderClient());
  if (availability.available) return null;
  return new Error(availability.reason ? UNAVAILABLE_MESSAGES[availability.reason] : 'AI unavailable.');
}

async function collect(user: string, system: string, signal?: AbortSignal): Promise<string> {
  return builderClient().generateStreaming(user, () => {}, system, signal);
}

function jsonArraySpan(answer: string): unknown[] | null {
  const start = answer.indexOf('[');
  const end = answer.lastIndexOf(']');
  if (start < 0 || end < start) return null;
  const parsed: unknown = JSON.parse(answer.slice(start, end + 1));
  return Array.isArray(parsed) ? parsed : null;
}

const isText = (value: unknown): value is string => typeof value === 'string';

async function collectFeedback(
  name: string,
  user: string,
  system: string,
  read: (entry: Record<string, unknown>) => FeedbackItem | null,
  emptyIssue: string,
  signal?: AbortSignal,
): Promise<CollectResult<FeedbackItem>> {
  if (signal?.aborted) return { items: [], error: null };
  const unavailable = await unavailableError();
  if (unavailable) return { items: [], error: unavailable };
  try {
    const list = jsonArraySpan(await collect(user, system, signal)) ?? [];
    const items = list
      .filter((entry): entry is Record<string, unknown> => typeof entry === 'object' && entry !== null)
      .map(read)
      .filter((item): item is FeedbackItem => item !== null);
    return { items: items.length ? items : [{ category: 'Info', issue: emptyIssue, suggestion: '' }], error: null };
  } catch (failure) {
    const error = asError(failure);
    if (error.name === 'AbortError') return { items: [], error: null };
    logger.error(`Error in ${name}: ${error.message}`, 'AI');
    return { items: [], error };
  }
}

export function generateFeedback(prompt: string, signal?: AbortSignal): Promise<CollectResult<FeedbackItem>> {
  return collectFeedback(
    'generateFeedback',
    `Analyze this scene for developmental issues:\n\n${prompt}`,
    FEEDBACK_SYSTEM,
    (entry) => (isText(entry.category) && isText(entry.issue) && isText(entry.suggestion) ? (entry as FeedbackItem) : null),
    'No issues found.',
    signal,
  );
}

export function generateConsistencyCheck(prompt: string, signal?: AbortSignal): Promise<CollectResult<FeedbackItem>> {
  return collectFeedback(
    'generateConsistencyCheck',
    `Check for contradictions between Codex facts and scene:\n\n${prompt}`,
    CONSISTENCY_SYSTEM,
    (entry) => {
      if (!isText(entry.category) || !isText(entry.suggestion) || !(isText(entry.issue) || isText(entry.scene_violation))) return null;
      return { ...entry, category: entry.category, suggestion: entry.suggestion, issue: isText(entry.issue) ? entry.issue : isText(entry.scene_violation) ? entry.scene_violation : '' };
    },
    'No issues found.',
    signal,
  );
}

/** Leading numbers, dots, dashes, asterisks and bullets of a listed idea. */
const LIST_MARK = /^[\d.\-*•\s]+/;

export async function generateBrainstorm(prompt: string, count = 5, signal?: AbortSignal): Promise<CollectResult<string>> {
  if (signal?.aborted) return { items: [], error: null };
  const unavailable = await unavailableError();
  if (unavailable) return { items: [], error: unavailable };
  const user = `Generate exactly ${Math.min(count, 10)} story ideas for this context. Return one per line, nothing else:\n\n${prompt}`;
  try {
    const ideas = (await collect(user, BRAINSTORM_SYSTEM, signal))
      .split('\n')
      .map((line) => line.replace(LIST_MARK, '').trim())
      .filter((line) => line.length > 10)
      .slice(0, count);
    return { items: ideas.length ? ideas : ['Brainstorming complete.'], error: null };
  } catch (failure) {
    const error = asError(failure);
    if (error.name === 'AbortError') return { items: [], error: null };
    if (!(error instanceof BillingError)) logger.error(`Error in generateBrainstorm: ${error.message}`, 'AI');
    return { items: [], error };
  }
}

export function quickBrainstorm(prompt: string, count?: number, signal?: AbortSignal): Promise<CollectResult<string>> {
  return generateBrainstorm(prompt, Math.min(count || 4, 4), signal);
}

export const CHAT_TITLE_FALLBACK = 'Chat';

export async function generateChatTitle(userMessage: string, answerExcerpt: string): Promise<string> {
  const user = `Summarize this chat exchange in 3-5 words max, 40 chars. Be specific and short. No punctuation.\n\nUser: ${userMessage}\n\nYou: ${answerExcerpt}`;
  try {
    const title = (await collect(user, CHAT_TITLE_SYSTEM)).trim().slice(0, 40);
    return title || CHAT_TITLE_FALLBACK;
  } catch {
    return CHAT_TITLE_FALLBACK;
  }
}
