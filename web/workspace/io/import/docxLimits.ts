// A .docx is a ZIP: a small file can unpack to gigabytes. Its entries are
// inflated once as a stream and counted, and reading stops at the cap, before
// the converter unpacks anything.
import JSZip from 'jszip';
import { ImportError } from './importError';

export const DOCX_LIMITS = { fileBytes: 50 * 1024 * 1024, unzippedBytes: 250 * 1024 * 1024 };

const tooLarge = (what: string, limit: number) =>
  new ImportError('parse-error', `Could not read .docx: the ${what} is larger than ${Math.round(limit / 1024 / 1024)} MB`);

// JSZip's streaming reader (present at run time, missing from its type file).
interface EntryStream {
  on(event: 'data', listener: (chunk: Uint8Array) => void): EntryStream;
  on(event: 'error', listener: (error: Error) => void): EntryStream;
  on(event: 'end', listener: () => void): EntryStream;
  pause(): EntryStream;
  resume(): EntryStream;
}

function countEntry(file: JSZip.JSZipObject, budget: { left: number }, limit: number): Promise<void> {
  return new Promise((resolve, reject) => {
    const stream = (file as unknown as { internalStream(type: 'uint8array'): EntryStream }).internalStream('uint8array');
    stream
      .on('data', (chunk: Uint8Array) => {
        budget.left -= chunk.length;
        if (budget.left < 0) {
          stream.pause();
          reject(tooLarge('unpacked document', limit));
        }
      })
      .on('error', (error: Error) => reject(new ImportError('parse-error', `Could not read .docx: ${error.message}`)))
      .on('end', () => resolve())
      .resume();
  });
}

/** Throws an ImportError when the file or its unpacked entries pass the caps. */
export async function checkDocxSize(bytes: ArrayBuffer, limits = DOCX_LIMITS): Promise<void> {
  if (bytes.byteLength > limits.fileBytes) throw tooLarge('file', limits.fileBytes);
  let zip: JSZip;
  try {
    zip = await JSZip.loadAsync(bytes);
  } catch (error) {
    throw new ImportError('parse-error', `Could not read .docx: ${error instanceof Error ? error.message : String(error)}`);
  }
  const budget = { left: limits.unzippedBytes };
  for (const file of Object.values(zip.files)) {
    if (!file.dir) await countEntry(file, budget, limits.unzippedBytes);
  }
}
