import { BackupDecryptionError, isEnvelope, openEnvelope, sealEnvelope } from './envelope';

const text = (bytes: Uint8Array) => new TextDecoder().decode(bytes);
const bytes = (s: string) => new TextEncoder().encode(s);

describe('the password envelope', () => {
  it('seals with a version-2 header and opens with the same password only', async () => {
    const plain = bytes('PK\u0003\u0004 chapter one');
    const sealed = await sealEnvelope('correct horse battery', plain);
    // "QS", version 2, reserved 0, 600000 iterations big-endian, then salt and IV.
    expect([...sealed.slice(0, 8)]).toEqual([0x51, 0x53, 2, 0, 0x00, 0x09, 0x27, 0xc0]);
    expect(sealed.length).toBe(52 + plain.length);
    expect(isEnvelope(sealed)).toBe(true);
    expect(text(await openEnvelope('correct horse battery', sealed))).toBe('PK\u0003\u0004 chapter one');
    await expect(openEnvelope('wrong horse battery!', sealed)).rejects.toThrow(
      new BackupDecryptionError('Wrong password or corrupted backup'),
    );
    const damaged = sealed.slice();
    damaged[damaged.length - 1] ^= 1;
    await expect(openEnvelope('correct horse battery', damaged)).rejects.toBeInstanceOf(BackupDecryptionError);
  }, 30_000);

  it('draws a fresh salt and IV for every seal', async () => {
    const [a, b] = await Promise.all([sealEnvelope('pw-123456789012', bytes('x')), sealEnvelope('pw-123456789012', bytes('x'))]);
    expect(a.slice(8, 36)).not.toEqual(b.slice(8, 36));
  }, 30_000);

  it.each([
    ['a plain ZIP', bytes('PK\u0003\u0004' + 'x'.repeat(60)), false],
    ['too short for a header', new Uint8Array([0x51, 0x53, 2, 0, 1, 2]), false],
    ['an unknown version', new Uint8Array([0x51, 0x53, 3, 0, ...new Array(60).fill(0)]), false],
    ['a version-1 header', new Uint8Array([0x51, 0x53, 1, 0, ...new Array(40).fill(0)]), true],
  ])('tells %s apart', async (_name, input, expected) => {
    expect(isEnvelope(input)).toBe(expected);
    if (!expected) await expect(openEnvelope('pw', input)).rejects.toThrow('File does not have QS encryption header');
  });

  it('refuses an iteration count outside 1 to 10,000,000 without deriving a key', async () => {
    const sealed = await sealEnvelope('pw-123456789012', bytes('x'));
    new DataView(sealed.buffer).setUint32(4, 10_000_001, false);
    await expect(openEnvelope('pw-123456789012', sealed)).rejects.toThrow('Wrong password or corrupted backup');
  }, 30_000);
});
