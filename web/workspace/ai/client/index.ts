// The AI provider client and what lives beside it.
export { APIClient, REQUEST_TIMEOUT_MS, type CallOptions } from './APIClient';
export { apiClient } from './instance';
export { checkAvailability, ensureAvailable, browserOnline, type Availability, type AvailabilityOptions } from './availability';
export { BillingError, ProviderUnavailableError, UNAVAILABLE_MESSAGES, MESSAGES, isAbortError, errorMessage, type UnavailableReason } from './errors';
export { estimateTokens, contextWindowFor, costFor, tokenWarningFor, type CostEstimate, type TokenWarning } from './tables';
export { runnerModelList, runnerReachable, startRunner, pullModel } from './ollama';
export {
  PROVIDER_IDS,
  MODEL_LISTS,
  RECOMMENDED_LOCAL_MODELS,
  billingUrlFor,
  modelDisplayName,
  modelsFor,
  isProviderId,
  type ProviderId,
} from './providers';
export { startConnectionWatcher, checkConnection } from './connectionWatcher';
