// Types of the AI provider stand-ins (aiProviders.mjs), for the TypeScript tests.
export type StandInProvider = 'OpenRouter' | 'OpenAI' | 'Anthropic' | 'Gemini' | 'Ollama';

export type StandInAnswer =
  | { text?: string; pieces?: string[]; splitEvery?: number; delayMs?: number; holdOpen?: boolean; dropAfter?: number; status?: undefined }
  | { status: number; message?: string; code?: string; retryAfter?: string | number; rawBody?: string }
  | { hang: true }
  | { drop: true };

export interface StandInRequest {
  provider: StandInProvider;
  kind: 'chat' | 'tags' | 'balance';
  method: string;
  path: string;
  headers: Record<string, string | string[] | undefined>;
  body: any;
  at: number;
}

export interface StandInPreflight {
  path: string;
  origin: string | null;
  method: string | null;
  headers: string;
}

export interface AiStandIn {
  origin: string;
  port: number;
  origins: Record<StandInProvider, string>;
  env: Record<string, string>;
  requests: StandInRequest[];
  preflights: StandInPreflight[];
  chatRequests(provider?: StandInProvider): StandInRequest[];
  enqueue(provider: StandInProvider | '*', ...answers: StandInAnswer[]): void;
  setDefault(answer: StandInAnswer): void;
  setModels(names: string[]): void;
  setBalance(provider: StandInProvider, body: unknown): void;
  refusePreflight(flag?: boolean): void;
  waitForRequests(count: number, timeoutMs?: number): Promise<StandInRequest[]>;
  reset(): void;
  close(): Promise<void>;
}

export const PROVIDERS: StandInProvider[];
export const ORIGIN_SETTINGS: Record<StandInProvider, string>;
export const DEFAULT_REPLY: string;
export function piecesOf(text: string): string[];
export function streamEvents(provider: StandInProvider, pieces: string[]): string[];
export function startAiStandIn(options?: { port?: number }): Promise<AiStandIn>;
