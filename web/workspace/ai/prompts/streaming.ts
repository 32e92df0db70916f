// The streaming prompt builders: each wraps the user's text in its template,
// sends it with its system prompt and hands the answer over piece by piece.
import logger from '../../../platform/logger';
import { apiClient, costFor, ensureAvailable, estimateTokens, tokenWarningFor, type APIClient } from '../client';
import {
  CHAT_SYSTEM,
  CHAT_SYSTEM_WITH_CONTEXT_TAIL,
  DESCRIBE_SYSTEM,
  EXPAND_SYSTEM,
  REWRITE_SYSTEM,
  TEMPLATE_SYSTEM,
  VOICE_CHECK_SYSTEM,
  WORLD_BUILD_SYSTEM,
  WRITE_SYSTEM,
} from './defaultSystemPrompts';
import { asError, type StreamParams, type StreamResult } from './result';

let client: APIClient = apiClient;

/** Tests point the builders at a client of their own. */
export function useBuilderClient(next: APIClient): void {
  client = next;
}

export function builderClient(): APIClient {
  return client;
}

async function runStreaming(name: string, params: StreamParams, defaultSystem: string, userMessage: string): Promise<StreamResult> {
  let text = '';
  try {
    await ensureAvailable(client);
    const system = params.context && params.context.trim() ? params.context : defaultSystem;
    const model = params.options?.model || client.getCurrentModel();
    const warning = tokenWarningFor(model, params.prompt + system);
    if (warning) params.onTokenWarning?.(warning.estimate, warning.window);
    const answer = await client.generateStreaming(
      userMessage,
      (piece) => {
        text += piece;
        params.onChunk(piece);
      },
      system,
      params.signal,
      params.onRateLimit,
      params.options,
    );
    params.onCostEstimate?.(costFor(model, estimateTokens(userMessage + system), estimateTokens(answer)));
    return { text: answer, error: null };
  } catch (failure) {
    const error = asError(failure);
    // A stop before any text is not a failure the writer must hear about.
    if (error.name === 'AbortError') return { text, error: null };
    logger.error(`Error in ${name}: ${error.message || 'API error'}`, 'AI');
    return { text, error };
  }
}

export const streamWrite = (params: StreamParams) =>
  runStreaming('streamWrite', params, WRITE_SYSTEM, `Continue from exactly where the scene text ends:\n\n${params.prompt}`);

export const streamRewrite = (params: StreamParams) =>
  runStreaming('streamRewrite', params, REWRITE_SYSTEM, `Rewrite the following passage according to the instruction:\n\n${params.prompt}`);

export const streamExpand = (params: StreamParams) => runStreaming('streamExpand', params, EXPAND_SYSTEM, `Expand the following passage:\n\n${params.prompt}`);

export const streamDescribe = (params: StreamParams) =>
  runStreaming('streamDescribe', params, DESCRIBE_SYSTEM, `Describe the following for the story:\n\n${params.prompt}`);

/** With a context, the context leads and the collaborator's role follows it. */
export function streamChat(params: StreamParams): Promise<StreamResult> {
  const system = params.context && params.context.trim() ? `${params.context}\n\n---\n\n${CHAT_SYSTEM_WITH_CONTEXT_TAIL}` : CHAT_SYSTEM;
  return runStreaming('streamChat', { ...params, context: system }, CHAT_SYSTEM, params.prompt);
}

export const streamFromTemplate = (params: StreamParams & { templateTitle: string }) =>
  runStreaming(
    'streamFromTemplate',
    params,
    TEMPLATE_SYSTEM,
    `Template: ${params.templateTitle}\n\nGuidance:\n${params.prompt}\n\nWrite the scene content based on the above guidance.`,
  );

export const streamVoiceCheck = (params: StreamParams & { characterName: string; profileSummary: string }) =>
  runStreaming(
    'streamVoiceCheck',
    params,
    VOICE_CHECK_SYSTEM,
    `Character: ${params.characterName}\nEstablished voice profile: ${params.profileSummary}\n\nScene dialogue lines:\n${params.prompt}\n\nAnalyse voice consistency. List any lines that break the established voice and suggest rewrites.`,
  );

export const streamWorldBuildSuggest = (params: StreamParams & { projectTitle: string; entityType: string; entityName: string }) =>
  runStreaming(
    'streamWorldBuildSuggest',
    params,
    WORLD_BUILD_SYSTEM,
    `Story: "${params.projectTitle}"\nEntity type: ${params.entityType}\nEntity name: "${params.entityName}"\n\nContext from scene:\n${params.prompt}\n\nGenerate exactly 6 Codex details for this ${params.entityType}.`,
  );
