// Where the text analysis runs: in a worker when the web view can start one,
// else in short slices on the window's thread. Either way the window never
// waits on the whole manuscript, and texts the worker has already read are
// not sent again.
import { logger } from '@/platform/logger';
import type { FromWorker, ToWorker } from './protocol';
import { Cancelled, runInSlices, yieldToWindow } from './slices';
import { TextAnalyser, type SceneText, type TextAnalysis } from './textAnalysis';

/** Texts go to the worker in parcels of about this many characters, the window free between them. */
const PARCEL_CHARS = 200_000;

class WorkerUnavailable extends Error {}

class AnalysisWorker {
  private readonly worker: Worker;
  /** What the worker holds of each scene: the same strings the data layer gave. */
  private readonly sent = new Map<string, string>();
  private readonly waiting = new Map<number, { resolve: (a: TextAnalysis) => void; reject: (e: Error) => void }>();
  private nextId = 1;
  broken = false;

  constructor() {
    this.worker = new Worker(new URL('./analysis.worker.ts', import.meta.url), { type: 'module', name: 'analytics' });
    this.worker.onmessage = (event: MessageEvent<FromWorker>) => {
      const pending = this.waiting.get(event.data.id);
      if (!pending) return;
      this.waiting.delete(event.data.id);
      if ('analysis' in event.data) pending.resolve(event.data.analysis);
      else pending.reject(new Error(event.data.error));
    };
    // A worker that cannot load (a web view without module workers) says so here.
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.broken = true;
      for (const pending of this.waiting.values()) pending.reject(new WorkerUnavailable(event.message || 'worker failed'));
      this.waiting.clear();
    };
  }

  private post(message: ToWorker): void {
    this.worker.postMessage(message);
  }

  async run(scenes: readonly SceneText[], signal: AbortSignal): Promise<TextAnalysis> {
    let parcel: SceneText[] = [];
    let size = 0;
    for (const scene of scenes) {
      if (this.sent.get(scene.sceneId) === scene.content) continue;
      parcel.push(scene);
      size += scene.content.length;
      this.sent.set(scene.sceneId, scene.content);
      if (size >= PARCEL_CHARS) {
        this.post({ type: 'put', texts: parcel });
        parcel = [];
        size = 0;
        await yieldToWindow();
        if (signal.aborted) throw new Cancelled();
      }
    }
    if (parcel.length > 0) this.post({ type: 'put', texts: parcel });
    const order = scenes.map((s) => s.sceneId);
    for (const sceneId of [...this.sent.keys()]) if (!order.includes(sceneId)) this.sent.delete(sceneId);
    const id = this.nextId++;
    return new Promise<TextAnalysis>((resolve, reject) => {
      const onAbort = () => {
        this.waiting.delete(id);
        reject(new Cancelled());
      };
      signal.addEventListener('abort', onAbort, { once: true });
      this.waiting.set(id, {
        resolve: (analysis) => {
          signal.removeEventListener('abort', onAbort);
          resolve(analysis);
        },
        reject: (error) => {
          signal.removeEventListener('abort', onAbort);
          reject(error);
        },
      });
      this.post({ type: 'analyse', id, order });
    });
  }
}

let worker: AnalysisWorker | null = null;
let noWorker = false;
const onPage = new TextAnalyser();

function analysisWorker(): AnalysisWorker | null {
  if (noWorker || typeof Worker !== 'function') return null;
  if (!worker) {
    try {
      worker = new AnalysisWorker();
    } catch (error) {
      noWorker = true;
      logger.warn('[analytics] worker unavailable, analysing on the page', 'analytics', { error: String(error) });
    }
  }
  return worker;
}

/** The analysis of the texts; rejects with `Cancelled` once the signal aborts. */
export async function runTextAnalysis(scenes: SceneText[], signal: AbortSignal): Promise<TextAnalysis> {
  const inWorker = analysisWorker();
  if (inWorker && !inWorker.broken) {
    try {
      return await inWorker.run(scenes, signal);
    } catch (error) {
      if (!(error instanceof WorkerUnavailable)) throw error;
      noWorker = true;
      worker = null;
      logger.warn('[analytics] worker failed, analysing on the page', 'analytics', { error: error.message });
    }
  }
  return runInSlices(onPage.analyse(scenes), { signal });
}

export { Cancelled };
