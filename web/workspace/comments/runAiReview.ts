// Asks the configured AI provider for review notes on a scene's text.
import { apiClient, checkAvailability, type APIClient } from '../ai/client';
import { contextWithMemory } from '../ai/context';
import logger from '../../platform/logger';
import { AiReviewSceneTooLargeError, AiReviewUnavailableError, buildReviewSystemPrompt, MAX_REVIEW_CHARS, parseReviewItems, type ReviewItem } from './model/review';

export async function runAiReview(text: string, focus = 'all', options: { projectId?: string; client?: APIClient } = {}): Promise<ReviewItem[]> {
  const client = options.client ?? apiClient;
  // Refused before anything is sent, even a probe of the provider.
  if (text.length > MAX_REVIEW_CHARS) throw new AiReviewSceneTooLargeError(text.length);
  if (!(await checkAvailability(client)).available) throw new AiReviewUnavailableError();
  let system = buildReviewSystemPrompt(focus);
  if (options.projectId) {
    try {
      const { promptBlock } = await contextWithMemory(options.projectId, { focus: 'review', sceneText: text });
      if (promptBlock.trim()) system = `${promptBlock}\n\n${system}`;
    } catch (error) {
      logger.warn(`[comments] review context skipped: ${String(error)}`, 'comments');
    }
  }
  const answer = await client.generateStreaming(`SCENE:\n\n${text}`, () => {}, system);
  return parseReviewItems(answer);
}
