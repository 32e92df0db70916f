// Record ids: prefix, creation time in base 36, four random base-36 characters.
// They are opaque: nothing parses them, and they are not secrets.

const RANDOM_LENGTH = 4;

function randomFraction(): number {
  const cryptoApi = globalThis.crypto;
  if (cryptoApi?.getRandomValues) {
    const word = cryptoApi.getRandomValues(new Uint32Array(1))[0];
    return word / 2 ** 32;
  }
  return Math.random();
}

/** Always four characters: a short base-36 text of the fraction is padded with zeros. */
export function randomBase36(length = RANDOM_LENGTH): string {
  let out = '';
  while (out.length < length) out += randomFraction().toString(36).slice(2);
  return out.slice(0, length).padEnd(length, '0');
}

// Four base-36 characters give 1.7 million values: a burst of ids made in one
// millisecond (a duplicated canvas) collides by chance once in ~2000 ids.
// Parts already used in the current millisecond are therefore drawn again.
let usedMillisecond = -1;
const usedRandomParts = new Set<string>();

export function makeId(prefix: string): string {
  const now = Date.now();
  if (now !== usedMillisecond) {
    usedMillisecond = now;
    usedRandomParts.clear();
  }
  let random = randomBase36();
  while (usedRandomParts.has(random)) random = randomBase36();
  usedRandomParts.add(random);
  return `${prefix}-${now.toString(36)}-${random}`;
}

/** A v4 UUID even where `crypto.randomUUID` is missing (an insecure context). */
export function makeUuid(): string {
  const cryptoApi = globalThis.crypto;
  if (typeof cryptoApi?.randomUUID === 'function') return cryptoApi.randomUUID();
  const bytes = new Uint8Array(16);
  if (cryptoApi?.getRandomValues) cryptoApi.getRandomValues(bytes);
  else for (let i = 0; i < 16; i += 1) bytes[i] = Math.floor(Math.random() * 256);
  bytes[6] = (bytes[6] & 0x0f) | 0x40;
  bytes[8] = (bytes[8] & 0x3f) | 0x80;
  const hex = [...bytes].map((b) => b.toString(16).padStart(2, '0')).join('');
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}
