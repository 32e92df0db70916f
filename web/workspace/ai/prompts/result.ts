// What every prompt builder answers. A failure is never part of the text:
// it comes beside it, so nothing that failed can be inserted, voted on or
// titled as if the model had written it.

export interface StreamResult {
  /** What the model wrote (on a failure, the part that arrived before it). */
  text: string;
  /** Null when the request succeeded, or was stopped by the caller. */
  error: Error | null;
}

export interface StreamParams {
  prompt: string;
  /** Replaces the builder's own system prompt when given and not blank. */
  context?: string;
  onChunk: (piece: string) => void;
  signal?: AbortSignal;
  onRateLimit?: (seconds: number) => void;
  onTokenWarning?: (estimate: number, window: number) => void;
  onCostEstimate?: (cost: import('../client').CostEstimate | null) => void;
  /** Model, temperature and token limit for this request alone. */
  options?: import('../client').CallOptions;
}

export function asError(error: unknown): Error {
  if (error instanceof Error) return error;
  return new Error(typeof error === 'string' && error ? error : 'API error');
}
