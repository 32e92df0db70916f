// The analysis actions wait for their whole answer; leaving the editor page
// stops the ones still waiting.
let analysis: AbortController | null = null;

export function analysisSignal(): AbortSignal {
  analysis ??= new AbortController();
  return analysis.signal;
}

export function stopAnalyses(): void {
  analysis?.abort();
  analysis = null;
}
