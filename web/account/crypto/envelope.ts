// The password envelope: a short header carrying the key-derivation settings,
// then AES-256-GCM output under a key derived from the password with
// PBKDF2-HMAC-SHA-256, all on the web view's own crypto. Version 2 is written;
// version 1 (a fixed iteration count, not stored) is still read.

export class BackupDecryptionError extends Error {
  constructor(message = 'Wrong password or corrupted backup') {
    super(message);
    this.name = 'BackupDecryptionError';
  }
}

const MAGIC = [0x51, 0x53]; // "QS"
const ITERATIONS = 600_000;
const V1_ITERATIONS = 100_000;
const MAX_ITERATIONS = 10_000_000;
const SALT_BYTES = 16;
const IV_BYTES = 12;
const V2_HEADER = 4 + 4 + SALT_BYTES + IV_BYTES; // 36
const V1_HEADER = 4 + SALT_BYTES + IV_BYTES; // 32

export function isEnvelope(bytes: Uint8Array): boolean {
  if (bytes.length <= V1_HEADER) return false;
  if (bytes[0] !== MAGIC[0] || bytes[1] !== MAGIC[1] || bytes[3] !== 0) return false;
  if (bytes[2] === 2) return bytes.length > V2_HEADER;
  return bytes[2] === 1;
}

async function deriveKey(password: string, salt: Uint8Array, iterations: number): Promise<CryptoKey> {
  const material = await crypto.subtle.importKey('raw', new TextEncoder().encode(password), 'PBKDF2', false, ['deriveKey']);
  return crypto.subtle.deriveKey(
    { name: 'PBKDF2', hash: 'SHA-256', salt: salt as BufferSource, iterations },
    material,
    { name: 'AES-GCM', length: 256 },
    false,
    ['encrypt', 'decrypt'],
  );
}

export async function sealEnvelope(password: string, plaintext: Uint8Array): Promise<Uint8Array> {
  const salt = crypto.getRandomValues(new Uint8Array(SALT_BYTES));
  const iv = crypto.getRandomValues(new Uint8Array(IV_BYTES));
  const key = await deriveKey(password, salt, ITERATIONS);
  const sealed = new Uint8Array(await crypto.subtle.encrypt({ name: 'AES-GCM', iv }, key, plaintext as BufferSource));
  const out = new Uint8Array(V2_HEADER + sealed.length);
  out.set([MAGIC[0], MAGIC[1], 2, 0]);
  new DataView(out.buffer).setUint32(4, ITERATIONS, false);
  out.set(salt, 8);
  out.set(iv, 8 + SALT_BYTES);
  out.set(sealed, V2_HEADER);
  return out;
}

/** The plain bytes; a wrong password, damaged data or an unusable header fails with `BackupDecryptionError`. */
export async function openEnvelope(password: string, envelope: Uint8Array): Promise<Uint8Array> {
  if (!isEnvelope(envelope)) throw new BackupDecryptionError('File does not have QS encryption header');
  const v2 = envelope[2] === 2;
  const iterations = v2 ? new DataView(envelope.buffer, envelope.byteOffset).getUint32(4, false) : V1_ITERATIONS;
  if (iterations < 1 || iterations > MAX_ITERATIONS) throw new BackupDecryptionError();
  const saltAt = v2 ? 8 : 4;
  const salt = envelope.slice(saltAt, saltAt + SALT_BYTES);
  const iv = envelope.slice(saltAt + SALT_BYTES, saltAt + SALT_BYTES + IV_BYTES);
  try {
    const key = await deriveKey(password, salt, iterations);
    const body = envelope.slice(v2 ? V2_HEADER : V1_HEADER);
    return new Uint8Array(await crypto.subtle.decrypt({ name: 'AES-GCM', iv }, key, body));
  } catch {
    throw new BackupDecryptionError();
  }
}
