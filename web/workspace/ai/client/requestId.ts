// One id per AI request: in the X-Request-ID header, the stream events and the log.
import { randomBase36 } from '../../../data/ids';

export function makeRequestId(now: number = Date.now()): string {
  return `qs_${now.toString(36)}_${randomBase36(5)}`;
}
