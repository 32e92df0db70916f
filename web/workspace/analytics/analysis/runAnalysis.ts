// Where the text analysis runs: in a worker when the web view can start one,
// else in short slices on the window's thread. Either way the window never
// waits on the whole manuscript.
import { logger } from '@/platform/logger';
import { analyseTexts, type SceneText, type TextAnalysis } from './textAnalysis';
import { Cancelled, runInSlices } from './slices';

type Answer = { id: number; analysis: TextAnalysis } | { id: number; error: string };

let nextId = 1;
let workerBroken = false;

function startWorker(): Worker | null {
  if (workerBroken || typeof Worker !== 'function') return null;
  try {
    return new Worker(new URL('./analysis.worker.ts', import.meta.url), { type: 'module', name: 'analytics' });
  } catch (error) {
    workerBroken = true;
    logger.warn('[analytics] worker unavailable, analysing on the page', 'analytics', { error: String(error) });
    return null;
  }
}

function inWorker(worker: Worker, scenes: SceneText[], signal: AbortSignal): Promise<TextAnalysis> {
  const id = nextId++;
  return new Promise<TextAnalysis>((resolve, reject) => {
    const finish = () => {
      worker.terminate();
      signal.removeEventListener('abort', onAbort);
    };
    const onAbort = () => {
      finish();
      reject(new Cancelled());
    };
    worker.onmessage = (event: MessageEvent<Answer>) => {
      if (event.data.id !== id) return;
      finish();
      if ('analysis' in event.data) resolve(event.data.analysis);
      else reject(new Error(event.data.error));
    };
    // A worker that cannot load (a web view without module workers) says so
    // here; the caller then analyses on the page.
    worker.onerror = (event) => {
      event.preventDefault();
      finish();
      reject(new WorkerUnavailable(event.message || 'worker failed'));
    };
    signal.addEventListener('abort', onAbort);
    worker.postMessage({ id, scenes });
  });
}

class WorkerUnavailable extends Error {}

/** The analysis of the texts; rejects with `Cancelled` once the signal aborts. */
export async function runTextAnalysis(scenes: SceneText[], signal: AbortSignal): Promise<TextAnalysis> {
  const worker = startWorker();
  if (worker) {
    try {
      return await inWorker(worker, scenes, signal);
    } catch (error) {
      if (!(error instanceof WorkerUnavailable)) throw error;
      workerBroken = true;
      logger.warn('[analytics] worker failed, analysing on the page', 'analytics', { error: error.message });
    }
  }
  return runInSlices(analyseTexts(scenes), { signal });
}

export { Cancelled };
