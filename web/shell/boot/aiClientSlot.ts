// The window's AI provider client registers its setters here when it is
// created, so the bootstrap can configure it without importing it.
import type { AiClientSetters } from './runBootstrap';

let client: AiClientSetters | null = null;

export function registerAiClient(next: AiClientSetters | null): void {
  client = next;
}

export function currentAiClient(): AiClientSetters | null {
  return client;
}
