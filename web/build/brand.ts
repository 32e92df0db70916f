// The application icon and the full-logo PNGs, drawn from code at build time
// (the same mark as the SVGs in public/brand): a gold ring with a quill on
// the night background.
import { deflateSync } from 'node:zlib';
import type { FontAsset } from './fonts';

type RGBA = [number, number, number, number];

const crcTable = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(bytes: Uint8Array): number {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type: string, data: Uint8Array): Buffer {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'ascii');
  Buffer.from(data).copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

export function encodePng(width: number, height: number, rgba: Uint8Array): Buffer {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bit depth
  header[9] = 6; // RGBA
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) {
    raw[y * (width * 4 + 1)] = 0;
    Buffer.from(rgba.buffer, rgba.byteOffset + y * width * 4, width * 4).copy(raw, y * (width * 4 + 1) + 1);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw, { level: 9 })),
    chunk('IEND', new Uint8Array()),
  ]);
}

const GOLD: RGBA = [212, 168, 71, 255];
const GOLD_LIGHT: RGBA = [227, 190, 109, 255];
const INK: RGBA = [14, 14, 24, 255];

function segmentDistance(px: number, py: number, ax: number, ay: number, bx: number, by: number): [number, number] {
  const dx = bx - ax;
  const dy = by - ay;
  const t = Math.max(0, Math.min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)));
  return [Math.hypot(px - (ax + t * dx), py - (ay + t * dy)), t];
}

/** The mark's colour at a point of the unit square, or null outside every shape. */
function markColour(x: number, y: number, withBackground: boolean): RGBA | null {
  // Quill: a feather tapering at both ends, with a dark rib.
  const [featherDist, t] = segmentDistance(x, y, 0.36, 0.7, 0.68, 0.28);
  const halfWidth = 0.085 * Math.sin(Math.PI * Math.min(1, t * 1.05)) * (0.55 + 0.45 * t);
  if (featherDist < halfWidth) {
    const [ribDist] = segmentDistance(x, y, 0.36, 0.7, 0.66, 0.3);
    return ribDist < 0.008 ? INK : GOLD_LIGHT;
  }
  // Nib stroke below the feather.
  if (segmentDistance(x, y, 0.3, 0.78, 0.37, 0.69)[0] < 0.016) return GOLD_LIGHT;
  // Ring and tail of the Q.
  const ring = Math.abs(Math.hypot(x - 0.5, y - 0.5) - 0.34);
  if (ring < 0.03) return GOLD;
  if (segmentDistance(x, y, 0.66, 0.7, 0.8, 0.84)[0] < 0.03) return GOLD;
  if (!withBackground) return null;
  // Rounded square of the night background.
  const r = 0.22;
  const qx = Math.max(Math.abs(x - 0.5) - (0.5 - r), 0);
  const qy = Math.max(Math.abs(y - 0.5) - (0.5 - r), 0);
  if (Math.hypot(qx, qy) > r) return null;
  const shade = 1 - y * 0.45;
  return [Math.round(23 * shade), Math.round(26 * shade), Math.round(43 * shade), 255];
}

/** Draws the mark centred in a canvas, `scale` of the shorter side, with supersampling. */
function drawMark(width: number, height: number, scale: number, withBackground: boolean, samples: number): Uint8Array {
  const pixels = new Uint8Array(width * height * 4);
  const side = Math.min(width, height) * scale;
  const left = (width - side) / 2;
  const top = (height - side) / 2;
  for (let py = 0; py < height; py++) {
    for (let px = 0; px < width; px++) {
      let r = 0, g = 0, b = 0, a = 0;
      for (let sy = 0; sy < samples; sy++) {
        for (let sx = 0; sx < samples; sx++) {
          const x = (px + (sx + 0.5) / samples - left) / side;
          const y = (py + (sy + 0.5) / samples - top) / side;
          const c = x < 0 || y < 0 || x > 1 || y > 1 ? null : markColour(x, y, withBackground);
          if (!c) continue;
          r += c[0];
          g += c[1];
          b += c[2];
          a += 1;
        }
      }
      const i = (py * width + px) * 4;
      if (a > 0) {
        pixels[i] = Math.round(r / a);
        pixels[i + 1] = Math.round(g / a);
        pixels[i + 2] = Math.round(b / a);
        pixels[i + 3] = Math.round((255 * a) / (samples * samples));
      }
    }
  }
  return pixels;
}

function fillBehind(pixels: Uint8Array, colour: RGBA): Uint8Array {
  for (let i = 0; i < pixels.length; i += 4) {
    const a = pixels[i + 3] / 255;
    for (let c = 0; c < 3; c++) pixels[i + c] = Math.round(pixels[i + c] * a + colour[c] * (1 - a));
    pixels[i + 3] = 255;
  }
  return pixels;
}

export function brandAssets(): FontAsset[] {
  return [
    { fileName: 'icon.png', source: encodePng(256, 256, drawMark(256, 256, 1, true, 4)) },
    { fileName: 'brand/FullLogo_NoBuffer.png', source: encodePng(1280, 1348, fillBehind(drawMark(1280, 1348, 1, true, 2), INK)) },
    { fileName: 'brand/FullLogo_Transparent.png', source: encodePng(1280, 1024, drawMark(1280, 1024, 0.8, false, 2)) },
    { fileName: 'brand/FullLogo_Transparent_NoBuffer.png', source: encodePng(1280, 1348, drawMark(1280, 1348, 1, false, 2)) },
  ];
}
