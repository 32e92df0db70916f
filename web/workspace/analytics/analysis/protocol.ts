// The messages between the page and the analysis worker. The worker keeps the
// scene texts it was given; the page sends only texts that are new or changed
// since, then asks for an analysis of the scenes in their order.
import type { SceneText, TextAnalysis } from './textAnalysis';

export type ToWorker = { type: 'put'; texts: SceneText[] } | { type: 'analyse'; id: number; order: string[] };

export type FromWorker = { id: number; analysis: TextAnalysis } | { id: number; error: string };
