// What one chat request looks like for each provider: address, headers, body.
import { cleanApiKey } from './keys';
import { PROVIDERS, RUNNER_PLACEHOLDER_TOKEN, isProviderId, type AuthStyle } from './providers';

export interface RequestSettings {
  provider: string;
  apiUrl: string;
  apiKey: string;
  model: string;
  temperature: number;
  maxTokens: number;
  /** Sent to OpenRouter as the referring page. */
  productUrl: string;
}

export interface ChatRequest {
  url: string;
  headers: Record<string, string>;
  body: Record<string, unknown>;
}

interface Message {
  role: 'system' | 'user';
  content: string;
}

function authStyle(provider: string): AuthStyle {
  return isProviderId(provider) ? PROVIDERS[provider].auth : 'bearer';
}

function authHeaders(style: AuthStyle, key: string, productUrl: string): Record<string, string> {
  switch (style) {
    case 'anthropic':
      return { 'x-api-key': key, 'anthropic-version': '2023-06-01', 'anthropic-dangerous-direct-browser-access': 'true' };
    case 'runner':
      return { Authorization: `Bearer ${RUNNER_PLACEHOLDER_TOKEN}` };
    case 'bearer':
      return { Authorization: `Bearer ${key}`, 'HTTP-Referer': productUrl, 'X-Title': 'Quillstead' };
  }
}

export function buildChatRequest(settings: RequestSettings, requestId: string, prompt: string, systemPrompt?: string): ChatRequest {
  const style = authStyle(settings.provider);
  // Cleaned again as it leaves: a key set before cleaning existed still works.
  const key = cleanApiKey(settings.apiKey);
  const headers = { 'Content-Type': 'application/json', 'X-Request-ID': requestId, ...authHeaders(style, key, settings.productUrl) };
  const messages: Message[] = [];
  if (systemPrompt) messages.push({ role: 'system', content: systemPrompt });
  messages.push({ role: 'user', content: prompt });
  if (style === 'anthropic') {
    const body: Record<string, unknown> = {
      model: settings.model,
      max_tokens: settings.maxTokens,
      stream: true,
      messages: messages.filter((m) => m.role !== 'system'),
    };
    if (systemPrompt) body.system = systemPrompt;
    return { url: settings.apiUrl, headers, body };
  }
  return {
    url: settings.apiUrl,
    headers,
    body: { model: settings.model, messages, max_tokens: settings.maxTokens, temperature: settings.temperature, stream: true },
  };
}
