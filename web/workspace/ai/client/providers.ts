// The five providers: where each one's chat endpoint is, how it wants the key,
// where the writer adds credit, and the models offered for it.
import { DEFAULT_OLLAMA_URL } from '../../../data/functions/aiDefaults';
import { buildSetting } from '../../../platform/buildSettings';

export const PROVIDER_IDS = ['OpenRouter', 'OpenAI', 'Anthropic', 'Gemini', 'Ollama'] as const;
export type ProviderId = (typeof PROVIDER_IDS)[number];

export function isProviderId(value: unknown): value is ProviderId {
  return typeof value === 'string' && (PROVIDER_IDS as readonly string[]).includes(value);
}

/** How a provider reads the key: a bearer token, Anthropic's own header, or the runner's placeholder. */
export type AuthStyle = 'bearer' | 'anthropic' | 'runner';
/** How its stream carries text: `choices[0].delta.content`, or Anthropic's `delta.text`. */
export type StreamDialect = 'openai' | 'anthropic';

export interface ProviderSpec {
  /** The build setting naming the API host; Ollama's host is the writer's runner address instead. */
  originSetting: string;
  chatPath: string;
  auth: AuthStyle;
  dialect: StreamDialect;
  billingUrl: string;
}

export const PROVIDERS: Readonly<Record<ProviderId, ProviderSpec>> = {
  OpenRouter: { originSetting: 'QS_OPENROUTER_ORIGIN', chatPath: '/api/v1/chat/completions', auth: 'bearer', dialect: 'openai', billingUrl: 'https://openrouter.ai/settings/credits' },
  OpenAI: { originSetting: 'QS_OPENAI_ORIGIN', chatPath: '/v1/chat/completions', auth: 'bearer', dialect: 'openai', billingUrl: 'https://platform.openai.com/settings/organization/billing/overview' },
  Anthropic: { originSetting: 'QS_ANTHROPIC_ORIGIN', chatPath: '/v1/messages', auth: 'anthropic', dialect: 'anthropic', billingUrl: 'https://console.anthropic.com/settings/billing' },
  Gemini: { originSetting: 'QS_GEMINI_ORIGIN', chatPath: '/v1beta/openai/chat/completions', auth: 'bearer', dialect: 'openai', billingUrl: 'https://console.cloud.google.com/billing' },
  Ollama: { originSetting: 'QS_OLLAMA_ORIGIN', chatPath: '/v1/chat/completions', auth: 'runner', dialect: 'openai', billingUrl: 'https://ollama.com' },
};

/** The bearer the local runner is sent; it checks none, and it goes nowhere else. */
export const RUNNER_PLACEHOLDER_TOKEN = 'ollama';

/** Unknown providers send the writer to OpenRouter's credits page. */
export function billingUrlFor(provider: string): string {
  return (isProviderId(provider) ? PROVIDERS[provider] : PROVIDERS.OpenRouter).billingUrl;
}

export type ProviderOrigins = Readonly<Record<ProviderId, string>>;

/** The origins of this build: the same values the content security policy admits. */
export function builtProviderOrigins(): ProviderOrigins {
  return Object.fromEntries(PROVIDER_IDS.map((id) => [id, buildSetting(PROVIDERS[id].originSetting)])) as Record<ProviderId, string>;
}

/** The product's web address, sent to OpenRouter as the referring page. */
export function productUrl(): string {
  return buildSetting('QS_PRODUCT_URL');
}

/** The runner's default address; the writer may point the runner elsewhere. */
export function defaultOllamaUrl(): string {
  return DEFAULT_OLLAMA_URL;
}

export const MODEL_LISTS: Readonly<Record<Exclude<ProviderId, 'Ollama'>, readonly string[]>> = {
  OpenRouter: [
    'openrouter/auto',
    'anthropic/claude-opus-4-7',
    'anthropic/claude-sonnet-4-6',
    'anthropic/claude-haiku-4-5',
    'openai/gpt-5.5',
    'openai/gpt-5.4',
    'openai/gpt-5.4-mini',
    'openai/gpt-5.4-nano',
    'google/gemini-2.5-pro',
    'google/gemini-2.5-flash',
    'google/gemini-2.5-flash-lite',
    'meta-llama/llama-4-maverick',
    'meta-llama/llama-4-scout',
    'mistralai/mistral-large',
  ],
  OpenAI: ['gpt-5.5', 'gpt-5.4', 'gpt-5.4-mini', 'gpt-5.4-nano'],
  Anthropic: [
    'claude-opus-4-7',
    'claude-sonnet-4-6',
    'claude-haiku-4-5-20251001',
    'claude-opus-4-6',
    'claude-sonnet-4-5-20250929',
    'claude-opus-4-5-20251101',
    'claude-opus-4-1-20250805',
  ],
  Gemini: ['gemini-2.5-pro', 'gemini-2.5-flash', 'gemini-2.5-flash-lite'],
};

/** The models offered for a provider; Ollama's are the ones the runner reports. */
export function modelsFor(provider: string, runnerModels: readonly string[] = []): readonly string[] {
  if (provider === 'Ollama') return runnerModels;
  return isProviderId(provider) ? MODEL_LISTS[provider as Exclude<ProviderId, 'Ollama'>] : [];
}

const DISPLAY_NAMES: Readonly<Record<string, string>> = {
  'openrouter/auto': 'Auto (best available)',
  'claude-opus-4-7': 'Claude Opus 4.7',
  'claude-sonnet-4-6': 'Claude Sonnet 4.6',
  'claude-haiku-4-5': 'Claude Haiku 4.5',
  'claude-haiku-4-5-20251001': 'Claude Haiku 4.5',
  'claude-opus-4-6': 'Claude Opus 4.6',
  'claude-sonnet-4-5-20250929': 'Claude Sonnet 4.5',
  'claude-opus-4-5-20251101': 'Claude Opus 4.5 (Nov 2025)',
  'claude-opus-4-1-20250805': 'Claude Opus 4.1',
  'gpt-5.5': 'GPT-5.5',
  'gpt-5.4': 'GPT-5.4',
  'gpt-5.4-mini': 'GPT-5.4 Mini',
  'gpt-5.4-nano': 'GPT-5.4 Nano',
  'gemini-2.5-pro': 'Gemini 2.5 Pro',
  'gemini-2.5-flash': 'Gemini 2.5 Flash',
  'gemini-2.5-flash-lite': 'Gemini 2.5 Flash Lite',
  'meta-llama/llama-4-maverick': 'Llama 4 Maverick',
  'meta-llama/llama-4-scout': 'Llama 4 Scout',
  'mistralai/mistral-large': 'Mistral Large',
};

/** The vendor prefixes that name the same model as the bare id. */
const SAME_MODEL_PREFIXES = ['anthropic/', 'openai/', 'google/'];

export function modelDisplayName(id: string): string {
  if (DISPLAY_NAMES[id]) return DISPLAY_NAMES[id];
  const prefix = SAME_MODEL_PREFIXES.find((p) => id.startsWith(p));
  return (prefix && DISPLAY_NAMES[id.slice(prefix.length)]) || id;
}

export interface RecommendedModel {
  id: string;
  descriptionKey: string;
}

export const RECOMMENDED_LOCAL_MODELS: readonly RecommendedModel[] = [
  { id: 'qwen2.5:14b', descriptionKey: 'settings.localLlmModelQwen' },
  { id: 'llama3.3:70b', descriptionKey: 'settings.localLlmModelLlama' },
  { id: 'gemma3:12b', descriptionKey: 'settings.localLlmModelGemma' },
];
