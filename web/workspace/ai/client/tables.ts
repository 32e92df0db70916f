// Token estimate, context windows and prices: what a request may hold and
// what it is likely to cost.

/** A rough four characters per token. */
export function estimateTokens(text: string): number {
  return Math.ceil(text.length / 4);
}

export const DEFAULT_CONTEXT_WINDOW = 8192;

const CONTEXT_WINDOWS: Readonly<Record<string, number>> = {
  'anthropic/claude-3-haiku': 200000,
  'anthropic/claude-3-haiku-20240307': 200000,
  'anthropic/claude-3.5-sonnet': 200000,
  'anthropic/claude-3-sonnet': 200000,
  'anthropic/claude-3-opus': 200000,
  'openai/gpt-4o': 128000,
  'openai/gpt-4o-mini': 128000,
  'openai/gpt-4-turbo': 128000,
  'openai/gpt-4': 8192,
  'openai/gpt-3.5-turbo': 16384,
  'google/gemini-pro': 32760,
  'google/gemini-1.5-pro': 1000000,
};

export function contextWindowFor(model: string): number {
  return CONTEXT_WINDOWS[model] ?? DEFAULT_CONTEXT_WINDOW;
}

/** US dollars per one million tokens, input then output. */
const PRICES: Readonly<Record<string, readonly [number, number]>> = {
  'anthropic/claude-3-haiku': [0.25, 1.25],
  'anthropic/claude-3-haiku-20240307': [0.25, 1.25],
  'anthropic/claude-3.5-haiku': [0.8, 4],
  'anthropic/claude-3.5-sonnet': [3, 15],
  'anthropic/claude-3-sonnet': [3, 15],
  'anthropic/claude-3-opus': [15, 75],
  'openai/gpt-4o': [2.5, 10],
  'openai/gpt-4o-mini': [0.15, 0.6],
  'openai/gpt-4-turbo': [10, 30],
  'openai/gpt-4': [30, 60],
  'openai/gpt-3.5-turbo': [0.5, 1.5],
  'google/gemini-1.5-pro': [1.25, 5],
  'google/gemini-1.5-flash': [0.075, 0.3],
  'google/gemini-pro': [0.5, 1.5],
  'meta-llama/llama-3-70b-instruct': [0.59, 0.79],
  'meta-llama/llama-3-8b-instruct': [0.06, 0.06],
};

export interface CostEstimate {
  inputUsd: number;
  outputUsd: number;
  totalUsd: number;
}

export function costFor(model: string, inputTokens: number, outputTokens: number): CostEstimate | null {
  const price = PRICES[model];
  if (!price) return null;
  const inputUsd = (inputTokens / 1_000_000) * price[0];
  const outputUsd = (outputTokens / 1_000_000) * price[1];
  return { inputUsd, outputUsd, totalUsd: inputUsd + outputUsd };
}

/** The prompt builders warn when a request fills more than this share of the model's window. */
export const TOKEN_WARNING_SHARE = 0.8;

export interface TokenWarning {
  estimate: number;
  window: number;
}

export function tokenWarningFor(model: string, text: string): TokenWarning | null {
  const estimate = estimateTokens(text);
  const window = contextWindowFor(model);
  return estimate > TOKEN_WARNING_SHARE * window ? { estimate, window } : null;
}
