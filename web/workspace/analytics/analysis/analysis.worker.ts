// The text analysis off the window's thread: one request in, one answer out.
import { analyseTextsNow, type SceneText } from './textAnalysis';

interface Request {
  id: number;
  scenes: SceneText[];
}

self.onmessage = (event: MessageEvent<Request>) => {
  const { id, scenes } = event.data;
  try {
    self.postMessage({ id, analysis: analyseTextsNow(scenes) });
  } catch (error) {
    self.postMessage({ id, error: error instanceof Error ? error.message : String(error) });
  }
};
