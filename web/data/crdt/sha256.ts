export const NO_DIGEST = 'Web Crypto subtle digest unavailable in this environment';

/** Lower-case hexadecimal SHA-256; text is hashed as UTF-8. */
export async function sha256Hex(input: Uint8Array | string): Promise<string> {
  const subtle = globalThis.crypto?.subtle;
  if (!subtle?.digest) throw new Error(NO_DIGEST);
  const bytes = typeof input === 'string' ? new TextEncoder().encode(input) : input;
  const digest = await subtle.digest('SHA-256', bytes as Uint8Array<ArrayBuffer>);
  return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
}
