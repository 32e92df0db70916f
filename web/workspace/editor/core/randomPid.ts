import { makeUuid } from '../../../data/ids';

/** Paragraph id for blocks made while editing: the first 8 hex digits of a random UUID. */
export function randomPid(): string {
  return makeUuid().replace(/-/g, '').slice(0, 8);
}
