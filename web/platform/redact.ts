// Log entries end up in exported files (logs, diagnostics, backup archives),
// so anything that looks like a credential is replaced before it is kept.

export const REDACTED = '[redacted]';

// Matched against the whole key, case-insensitively, after dropping "-" and "_".
// Counters such as `maxTokens` must stay readable, so token names are listed.
const SECRET_KEY =
  /^(key|.*apikey|.*apikeys|(access|refresh|id|session|auth|bearer|api|csrf|device|push)?token|.*secret|.*secretkey|privatekey|.*password|.*passwd|.*passphrase|authorization|proxyauthorization|cookie|setcookie|credential|credentials|refresh|signature)$/;

const BEARER = /\b(Bearer|Basic)\s+[A-Za-z0-9._~+/=-]+/g;
// Credentials pasted into URLs or "name=value" texts (`?key=…`, `api_key=…`, `password: …`).
const INLINE_SECRET = /\b(key|api[-_]?key|access[-_]?token|refresh[-_]?token|token|password|secret)(=|:\s*)([^&\s"',;]+)/gi;

// E-mail addresses, and provider keys pasted on their own ("sk-…", "AIza…").
const EMAIL = /[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)+/g;
const KEY_SHAPED = /\b(?:sk-(?:ant-|or-|proj-)?[A-Za-z0-9_-]{12,}|AIza[A-Za-z0-9_-]{20,})/g;

const MAX_DEPTH = 8;

// A `key` that names one of our own storage entries is a location, not a credential.
const STORAGE_KEY_NAME = /^(quillstead:|qs_)/;

export function isSecretKey(key: string): boolean {
  return SECRET_KEY.test(key.replace(/[-_\s]/g, '').toLowerCase());
}

function hidesValue(key: string, value: unknown): boolean {
  if (value === undefined || value === null || value === '') return false;
  if (!isSecretKey(key)) return false;
  return !(key === 'key' && typeof value === 'string' && STORAGE_KEY_NAME.test(value));
}

/** Hides credentials written inline, such as an Authorization header copied into a message. */
export function redactText(text: string): string {
  return text
    .replace(BEARER, (_m, scheme: string) => `${scheme} ${REDACTED}`)
    .replace(INLINE_SECRET, (_m, name: string, sep: string) => `${name}${sep}${REDACTED}`)
    .replace(KEY_SHAPED, REDACTED)
    .replace(EMAIL, REDACTED);
}

/**
 * A redacted, JSON-safe copy of a value: secret keys are masked at any depth,
 * errors become {name, message}, cycles and very deep nesting are cut.
 */
export function redactValue(value: unknown): unknown {
  return copy(value, 0, new WeakSet());
}

function copy(value: unknown, depth: number, seen: WeakSet<object>): unknown {
  if (typeof value === 'string') return redactText(value);
  if (typeof value === 'bigint') return value.toString();
  if (typeof value === 'function' || typeof value === 'symbol') return undefined;
  if (value === null || typeof value !== 'object') return value;
  if (seen.has(value)) return '[circular]';
  if (depth >= MAX_DEPTH) return '[nested]';
  seen.add(value);
  try {
    if (value instanceof Error) {
      return { name: value.name, message: redactText(value.message) };
    }
    if (value instanceof Date) return value.toISOString();
    if (Array.isArray(value)) return value.map((item) => copy(item, depth + 1, seen));
    if (typeof (value as { nodeType?: unknown }).nodeType === 'number') return '[dom node]';
    const out: Record<string, unknown> = {};
    for (const [key, inner] of Object.entries(value)) {
      out[key] = hidesValue(key, inner) ? REDACTED : copy(inner, depth + 1, seen);
    }
    return out;
  } finally {
    seen.delete(value);
  }
}
