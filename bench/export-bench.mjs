// Exporting a 200,000-word manuscript (40 chapters of 5 scenes) to every
// format, with the front end's own builders loaded through Vite. Each time is
// printed against a floor measured in the same run: zipping the manuscript's
// bare text (stored for EPUB, deflated for DOCX, and the same for the text
// and PDF exports). "longest stall" is the longest the event loop went
// without a turn while the export ran: what a window would feel.
// Targets: EPUB and DOCX under 5 s. Run: node bench/export-bench.mjs
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const web = fileURLToPath(new URL('../web/', import.meta.url));
const { createServer } = await import(join(web, 'node_modules/vite/dist/node/index.js'));

const vocabulary = 'the fog rose from the river as she walked along marrow street carrying a lamp and a letter Anna watched the harbour'.split(' ');
function manuscript() {
  let seed = 7;
  const word = () => vocabulary[(seed = (seed * 1103515245 + 12345) % 2 ** 31) % vocabulary.length];
  const chapters = [];
  for (let c = 0; c < 40; c += 1) {
    const scenes = [];
    for (let s = 0; s < 5; s += 1) {
      const paragraphs = Array.from({ length: 10 }, () => Array.from({ length: 100 }, word).join(' ') + '.');
      const richBlocks = paragraphs.map((text, i) => ({ type: 'paragraph', runs: [{ text, bold: i === 3, italic: i === 5 }] }));
      scenes.push({ title: `Scene ${s + 1}`, paragraphs, richBlocks });
    }
    chapters.push({ title: `Chapter ${c + 1}`, scenes });
  }
  return { title: 'Benchmark Book', chapters };
}

/** Runs `work`, timing it and the longest gap between event-loop turns meanwhile. */
async function measure(work) {
  let last = performance.now();
  let stall = 0;
  let running = true;
  const tick = () => {
    const now = performance.now();
    stall = Math.max(stall, now - last);
    last = now;
    if (running) setTimeout(tick, 0);
  };
  setTimeout(tick, 0);
  const started = performance.now();
  const result = await work();
  const ms = performance.now() - started;
  running = false;
  tick();
  return { ms, stall, result };
}

const server = await createServer({ root: web, configFile: join(web, 'vite.config.ts'), server: { middlewareMode: true }, appType: 'custom', logLevel: 'error' });
try {
  const load = (path) => server.ssrLoadModule(path);
  const [{ buildEpub }, { buildDocx }, { payloadToMarkdownText }, { buildPdfBytes }, { PDF_FONT_FILES }] = await Promise.all([
    load('/workspace/io/export/epub.ts'),
    load('/workspace/io/export/docx.ts'),
    load('/workspace/io/export/markdownText.ts'),
    load('/workspace/io/export/pdf.ts'),
    load('/build/pdfFonts.ts'),
  ]);
  const JSZip = createRequire(join(web, 'package.json'))('jszip');
  const font = (name) => readFileSync(PDF_FONT_FILES[`fonts/pdf/${name}`]).toString('base64');
  const fonts = { main: { normal: font('DejaVuSans.ttf'), bold: font('DejaVuSans-Bold.ttf'), italic: font('DejaVuSans-Oblique.ttf'), bolditalic: font('DejaVuSans-BoldOblique.ttf') } };

  const payload = manuscript();
  const bareText = payload.chapters.flatMap((c) => c.scenes.flatMap((s) => s.paragraphs)).join('\n');
  const words = bareText.split(/\s+/).length;
  const zipText = (compression) => new JSZip().file('text.txt', bareText).generateAsync({ type: 'uint8array', compression });

  const formats = [
    ['txt', () => Promise.resolve(payloadToMarkdownText(payload)), 'STORE'],
    ['epub', () => buildEpub(payload, 'Bench Author'), 'STORE'],
    ['docx', () => buildDocx(payload), 'DEFLATE'],
    ['pdf', () => buildPdfBytes(payload, 'Bench Author', fonts), 'DEFLATE'],
  ];
  console.log(`manuscript: ${words} words, ${payload.chapters.length} chapters`);
  for (const [name, build, floorKind] of formats) {
    await build(); // warm the code paths once
    await zipText(floorKind);
    const floor = await measure(() => zipText(floorKind));
    const run = await measure(build);
    const size = run.result.size ?? run.result.byteLength ?? run.result.length;
    console.log(
      `${name.padEnd(5)} ${(run.ms / 1000).toFixed(2)} s, ${(size / 1024 / 1024).toFixed(1)} MB, ratio ${(run.ms / floor.ms).toFixed(1)}x the ${floorKind.toLowerCase()} zip floor (${floor.ms.toFixed(0)} ms), longest stall ${run.stall.toFixed(0)} ms`,
    );
  }
} finally {
  await server.close();
}
