// What the parts of the scene's road share between renders: read by handlers
// (an edit, a save's report, a store change) that outlive the render which
// made them.
import { useRef, type MutableRefObject } from 'react';
import type { SceneRecord } from '../../../data/functions';

export interface SceneRefs {
  /** The scene whose text the editor shows; null while loading. */
  loadedRef: MutableRefObject<string | null>;
  /**
   * The record read by the load now running; null until its read lands. A
   * record held from an earlier read can be older than what has been written
   * since (typing saved on the way into codex mode or to another scene).
   */
  freshRecordRef: MutableRefObject<SceneRecord | null>;
  /** The loaded scene's text as last stored, for telling a real change from an echo. */
  storedTextRef: MutableRefObject<string>;
  titleRef: MutableRefObject<string>;
  wordsRef: MutableRefObject<number>;
  /** The scene's and the day's word counts when the scene loaded. */
  baselineRef: MutableRefObject<{ scene: number; daily: number }>;
  /** The store's active scene as of the latest render. */
  activeRef: MutableRefObject<string | null>;
}

export function useSceneRefs(activeSceneId: string | null): SceneRefs {
  const refs: SceneRefs = {
    loadedRef: useRef<string | null>(null),
    freshRecordRef: useRef<SceneRecord | null>(null),
    storedTextRef: useRef(''),
    titleRef: useRef(''),
    wordsRef: useRef(0),
    baselineRef: useRef({ scene: 0, daily: 0 }),
    activeRef: useRef(activeSceneId),
  };
  refs.activeRef.current = activeSceneId;
  return refs;
}
