// Tension slider values reach the store at once and the stored record 500 ms
// after the last commit request for that scene; a writer who keeps nudging
// the slider still has it stored within two seconds, and leaving the page
// stores whatever is waiting.
import { useCallback, useEffect, useRef } from 'react';
import { DelayedSave } from '@/data/delayedSave';
import { useAppStore } from '@/shell/store';
import { dbUpdateScene } from '../data/planningData';
import { useWriteGuard } from './useWriteGuard';

export const TENSION_COMMIT_DELAY_MS = 500;
export const TENSION_COMMIT_MAX_WAIT_MS = 2000;

export function useTensionCommits(): { change(sceneId: string, value: number): void; requestCommit(sceneId: string): void } {
  const guard = useWriteGuard();
  const guardRef = useRef(guard);
  guardRef.current = guard;
  const pending = useRef(new Map<string, DelayedSave>());

  useEffect(() => {
    const saves = pending.current;
    return () => {
      for (const save of saves.values()) save.flush();
      saves.clear();
    };
  }, []);

  const change = useCallback((sceneId: string, value: number) => {
    useAppStore.getState().projects.updateScene(sceneId, { tension: value });
  }, []);

  const requestCommit = useCallback((sceneId: string) => {
    let save = pending.current.get(sceneId);
    if (!save) {
      save = new DelayedSave({
        delayMs: TENSION_COMMIT_DELAY_MS,
        maxWaitMs: TENSION_COMMIT_MAX_WAIT_MS,
        run: () => {
          const scene = useAppStore.getState().projects.scenes.find((s) => s.id === sceneId);
          if (scene) void guardRef.current(dbUpdateScene(sceneId, { tension: scene.tension }));
        },
      });
      pending.current.set(sceneId, save);
    }
    save.changed();
  }, []);

  return { change, requestCommit };
}
