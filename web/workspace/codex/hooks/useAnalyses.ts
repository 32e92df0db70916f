// The two analyses of the page: run on demand over all of the project's
// scene texts, their results kept until the next run or project.
import { useCallback, useEffect, useRef, useState } from 'react';
import { dbGetScenesWithTexts, type LocalCodexEntry } from '../../../data/functions';
import logger from '../../../platform/logger';
import { mentionContext } from '../analysis/aiRequests';
import { scanProjectVoices, scanProjectWorld, type ProjectVoiceScan } from '../analysis/projectScans';
import type { WorldScanResult } from '../analysis/worldScan';
import { initialAnalysis, type AnalysisState } from '../components/AnalysisPanels';

type Setter<R> = (update: (state: AnalysisState<R>) => AnalysisState<R>) => void;

export function useAnalyses(projectId: string | null, entriesRef: { readonly current: LocalCodexEntry[] }) {
  const [voice, setVoice] = useState(initialAnalysis<ProjectVoiceScan>);
  const [world, setWorld] = useState(initialAnalysis<WorldScanResult>);
  const run = useRef({ voice: 0, world: 0 });
  // The texts the shown scan read: a suggestion's context comes from them.
  const worldTexts = useRef<string[]>([]);

  useEffect(() => {
    run.current = { voice: run.current.voice + 1, world: run.current.world + 1 };
    worldTexts.current = [];
    setVoice((state) => ({ ...initialAnalysis<ProjectVoiceScan>(), expanded: state.expanded }));
    setWorld((state) => ({ ...initialAnalysis<WorldScanResult>(), expanded: state.expanded }));
  }, [projectId]);

  const start = useCallback(
    <R,>(kind: 'voice' | 'world', set: Setter<R>, scan: (contents: string[], entries: LocalCodexEntry[]) => Promise<R>) => {
      if (!projectId) return;
      const token = ++run.current[kind];
      set((state) => ({ ...state, busy: true, error: false, result: null }));
      void (async () => {
        try {
          const contents = (await dbGetScenesWithTexts(projectId)).map((record) => record.content ?? '');
          const result = await scan(contents, entriesRef.current);
          if (run.current[kind] === token) set((state) => ({ ...state, busy: false, result }));
        } catch (error) {
          logger.error(`codex ${kind} analysis failed`, 'Codex', { error });
          if (run.current[kind] === token) set((state) => ({ ...state, busy: false, error: true }));
        }
      })();
    },
    [projectId, entriesRef],
  );

  return {
    voice,
    world,
    runVoice: useCallback(() => start('voice', setVoice, (contents, entries) => scanProjectVoices(contents, entries)), [start]),
    runWorld: useCallback(
      () =>
        start('world', setWorld, async (contents, entries) => {
          const result = await scanProjectWorld(contents, entries);
          worldTexts.current = contents;
          return result;
        }),
      [start],
    ),
    /** The lines of the scanned scenes that name `surface`, for the AI. */
    contextFor: useCallback((surface: string) => mentionContext(worldTexts.current, surface), []),
    toggleVoice: useCallback(() => setVoice((state) => ({ ...state, expanded: !state.expanded })), []),
    toggleWorld: useCallback(() => setWorld((state) => ({ ...state, expanded: !state.expanded })), []),
  };
}
