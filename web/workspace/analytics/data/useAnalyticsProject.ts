// Loads the project's figures each time the page is shown, then analyses its
// prose off the typing path and notes the day's vocabulary score.
import { startTransition, useEffect, useRef, useState } from 'react';
import { afterNextPaint } from '@/platform/afterNextPaint';
import { logger } from '@/platform/logger';
import { Cancelled, runTextAnalysis } from '../analysis/runAnalysis';
import { EMPTY_ANALYSIS, type TextAnalysis } from '../analysis/textAnalysis';
import { recordLexicalScore } from '../model/lexicalLog';
import type { LexicalLogEntry } from '../model/scoreboard';
import { keepUnchanged, keepUnchangedInputs, loadProjectInputs, loadSceneTexts, type ProjectInputs } from './projectInputs';
import { readLexicalLog, writeLexicalLog } from './storedValues';

export interface AnalyticsProject {
  inputs: ProjectInputs | null;
  /** Null until the prose of this visit was analysed. */
  analysis: TextAnalysis | null;
  analysing: boolean;
  lexicalLog: LexicalLogEntry[];
}

interface Held extends AnalyticsProject {
  projectId: string | null;
}

/** Held before any project has been read, and for a project not yet read. */
const NO_PROJECT_READ: Held = { projectId: null, inputs: null, analysis: null, analysing: false, lexicalLog: [] };

function measure(): void {
  performance.mark?.('analyticsDataFetch:end');
  try {
    performance.measure?.('analyticsDataFetch', 'analyticsDataFetch:start', 'analyticsDataFetch:end');
  } catch {
    // A diagnostic only.
  }
}

export function useAnalyticsProject(projectId: string | null, shown: boolean, now: () => Date = () => new Date()): AnalyticsProject {
  const [held, setHeld] = useState<Held>(NO_PROJECT_READ);
  const clock = useRef(now);
  clock.current = now;

  useEffect(() => {
    if (!projectId) {
      setHeld(NO_PROJECT_READ);
      return;
    }
    if (!shown) return;
    const controller = new AbortController();
    const live = () => !controller.signal.aborted;
    setHeld((previous) => ({
      ...(previous.projectId === projectId ? previous : NO_PROJECT_READ),
      projectId,
      analysing: true,
      lexicalLog: readLexicalLog(projectId),
    }));
    const read = async () => {
      let inputs: ProjectInputs;
      try {
        inputs = await loadProjectInputs(projectId);
      } catch (error) {
        logger.warn('[analytics] project data did not load', 'analytics', { error: String(error) });
        inputs = { projectId, chapters: [], scenes: [], sessions: [], noteWords: 0 };
      }
      if (!live()) return;
      setHeld((previous) => ({ ...previous, inputs: keepUnchangedInputs(previous.inputs, inputs) }));
      performance.mark?.('analyticsDataFetch:start');
      try {
        const texts = await loadSceneTexts(projectId, inputs.chapters, inputs.scenes);
        if (!live()) return;
        const analysis = await runTextAnalysis(texts, controller.signal);
        if (!live()) return;
        let lexicalLog = readLexicalLog(projectId);
        if (analysis.qualifying.length > 0 && analysis.lexical) {
          lexicalLog = recordLexicalScore(lexicalLog, analysis.lexical.score, clock.current());
          writeLexicalLog(projectId, lexicalLog);
        }
        // A transition: the sections drawn from the analysis are built without holding the window.
        startTransition(() =>
          setHeld((previous) => ({
            ...previous,
            analysis: keepUnchanged(previous.analysis, analysis),
            analysing: false,
            lexicalLog: keepUnchanged(previous.lexicalLog, lexicalLog),
          })),
        );
      } catch (error) {
        if (error instanceof Cancelled || !live()) return;
        logger.warn('[analytics] the text analysis failed', 'analytics', { error: String(error) });
        setHeld((previous) => ({ ...previous, analysis: EMPTY_ANALYSIS, analysing: false }));
      } finally {
        measure();
      }
    };
    // Read once the page is on screen: the switch to it is painted first.
    const cancelRead = afterNextPaint(() => void read());
    return () => {
      cancelRead();
      controller.abort();
    };
  }, [projectId, shown]);

  if (held.projectId !== projectId) return NO_PROJECT_READ;
  return held;
}
