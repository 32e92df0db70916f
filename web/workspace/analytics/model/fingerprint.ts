// The style fingerprint: sentence rhythm, vocabulary and punctuation habits,
// and the stored snapshots of it.
import type { FingerprintSnapshot } from '@/data/functions/types';
import type { TopPhrase } from './repetition';
import { mean, percent, populationStd } from './stats';

export interface FingerprintMetrics {
  avgSentenceLen: number;
  sentenceLenCV: number;
  ttr: number;
  exclamations: number;
  questions: number;
  ellipses: number;
  emDashes: number;
}

export interface FingerprintInputs {
  sentenceLengths: readonly number[];
  wordCount: number;
  distinctWords: number;
}

/** The sentence and vocabulary figures; the punctuation figures are counted with the scenes' other facts. */
export function fingerprintMetrics(inputs: FingerprintInputs): Pick<FingerprintMetrics, 'avgSentenceLen' | 'sentenceLenCV' | 'ttr'> {
  const avgSentenceLen = Math.round(mean(inputs.sentenceLengths));
  // The spread is taken around the rounded mean, the figure the writer sees.
  const spread = populationStd(inputs.sentenceLengths, avgSentenceLen);
  return {
    avgSentenceLen,
    sentenceLenCV: avgSentenceLen > 0 ? Math.round((100 * spread) / avgSentenceLen) : 0,
    ttr: percent(inputs.distinctWords, inputs.wordCount),
  };
}

const METRIC_NAMES: readonly (keyof FingerprintMetrics)[] = [
  'avgSentenceLen',
  'sentenceLenCV',
  'ttr',
  'exclamations',
  'questions',
  'ellipses',
  'emDashes',
];

/** The metrics of a stored snapshot; null when they do not parse or miss a figure. */
export function parseSnapshotMetrics(json: string): FingerprintMetrics | null {
  let value: unknown;
  try {
    value = JSON.parse(json);
  } catch {
    return null;
  }
  if (!value || typeof value !== 'object' || Array.isArray(value)) return null;
  const record = value as Record<string, unknown>;
  const metrics = {} as FingerprintMetrics;
  for (const name of METRIC_NAMES) {
    const figure = record[name];
    if (typeof figure !== 'number' || !Number.isFinite(figure)) return null;
    metrics[name] = figure;
  }
  return metrics;
}

export interface ParsedSnapshot {
  snapshot: FingerprintSnapshot;
  metrics: FingerprintMetrics;
}

/** Snapshots whose metrics parse, in the order given. */
export function readableSnapshots(list: readonly FingerprintSnapshot[]): ParsedSnapshot[] {
  return list.flatMap((snapshot) => {
    const metrics = parseSnapshotMetrics(snapshot.metricsJson);
    return metrics ? [{ snapshot, metrics }] : [];
  });
}

export function snapshotFields(projectId: string, metrics: FingerprintMetrics, phrases: readonly TopPhrase[], now: Date): Omit<FingerprintSnapshot, 'id'> {
  return {
    projectId,
    capturedAt: now.toISOString(),
    metricsJson: JSON.stringify(metrics),
    ngramsJson: JSON.stringify(phrases),
    sourceHash: String(phrases.reduce((sum, p) => sum + p.count, 0)),
  };
}

export interface MetricChange {
  metric: 'ttr' | 'avgSentenceLen' | 'sentenceLenCV' | 'exclamations' | 'questions' | 'emDashes';
  older: number;
  newer: number;
  difference: number;
}

const COMPARED: readonly MetricChange['metric'][] = ['ttr', 'avgSentenceLen', 'sentenceLenCV', 'exclamations', 'questions', 'emDashes'];

export function compareSnapshots(older: FingerprintMetrics, newer: FingerprintMetrics): MetricChange[] {
  return COMPARED.map((metric) => ({ metric, older: older[metric], newer: newer[metric], difference: newer[metric] - older[metric] }));
}

/** "—" for no change, "+" before a rise. */
export function formatDifference(difference: number): string {
  if (difference === 0) return '—';
  const rounded = Math.round(difference * 10) / 10;
  return rounded > 0 ? `+${rounded}` : String(rounded);
}
