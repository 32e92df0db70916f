// The text analysis off the window's thread. The worker holds the texts it was
// sent and what it read of each; a newer request ends an older one at its
// next pause.
import type { FromWorker, ToWorker } from './protocol';
import { TextAnalyser } from './textAnalysis';

const texts = new Map<string, string>();
const analyser = new TextAnalyser();
let latest = 0;

/** How long the worker works before it looks for newer requests. */
const STRETCH_MS = 40;

const pause = () => new Promise<void>((resolve) => setTimeout(resolve, 0));
const answer = (message: FromWorker) => self.postMessage(message);

async function analyse(id: number, order: string[]): Promise<void> {
  for (const sceneId of [...texts.keys()]) if (!order.includes(sceneId)) texts.delete(sceneId);
  const run = analyser.analyse(order.map((sceneId) => ({ sceneId, content: texts.get(sceneId) ?? '' })));
  let since = performance.now();
  for (;;) {
    const step = run.next();
    if (step.done) {
      answer({ id, analysis: step.value });
      return;
    }
    if (performance.now() - since > STRETCH_MS) {
      await pause();
      if (latest !== id) return;
      since = performance.now();
    }
  }
}

self.onmessage = (event: MessageEvent<ToWorker>) => {
  const message = event.data;
  if (message.type === 'put') {
    for (const text of message.texts) texts.set(text.sceneId, text.content);
    return;
  }
  latest = message.id;
  analyse(message.id, message.order).catch((error: unknown) => answer({ id: message.id, error: error instanceof Error ? error.message : String(error) }));
};
