// Stops calling a failing provider for a minute: three failures in a row open
// the breaker; the first request a minute after the last failure is let
// through as a probe.
import logger from '../../../platform/logger';

export type BreakerState = 'closed' | 'open' | 'half-open';

const CONTEXT = 'CircuitBreaker';

export class CircuitBreaker {
  readonly maxFailures = 3;
  readonly resetTimeoutMs = 60000;
  state: BreakerState = 'closed';
  failureCount = 0;
  lastFailureTime = 0;

  constructor(private readonly now: () => number = Date.now) {}

  /** Asked before each request; may turn an open breaker half-open. */
  isOpen(): boolean {
    if (this.state !== 'open') return false;
    if (this.now() - this.lastFailureTime > this.resetTimeoutMs) {
      this.state = 'half-open';
      logger.info('Circuit breaker: half-open — allowing probe request', CONTEXT);
      return false;
    }
    return true;
  }

  recordSuccess(): void {
    if (this.state !== 'closed') logger.info('Circuit breaker: closed after successful request', CONTEXT);
    this.failureCount = 0;
    this.state = 'closed';
  }

  /** A failure in the half-open state opens it again at once: the count was never reset. */
  recordFailure(): void {
    this.failureCount += 1;
    this.lastFailureTime = this.now();
    if (this.failureCount >= this.maxFailures) {
      this.state = 'open';
      logger.warn(`Circuit breaker: open after ${this.failureCount} consecutive failures`, CONTEXT, { resetIn: '60s' });
    }
  }

  reset(): void {
    this.state = 'closed';
    this.failureCount = 0;
    this.lastFailureTime = 0;
  }
}
