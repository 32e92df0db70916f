export * from './store';
export * from './localState';
export * from './outbox';
export { isCrdtSyncEnabled, CRDT_SYNC_SWITCH_KEY } from './switch';
export { sha256Hex, NO_DIGEST } from './sha256';
export { bytesToBase64, base64ToBytes } from '../../platform/base64';
