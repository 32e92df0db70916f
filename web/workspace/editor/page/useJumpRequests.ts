// A jump request ("editor:jumpTo" from search, comments, the analytics):
// open the scene, then put the cursor at the offset once its text is drawn in.
import type { Editor } from '@tiptap/core';
import { useEffect, useRef, useState } from 'react';
import { appEvents } from '../../../data/events';
import { useAppStore } from '../../../shell/store';
import type { CodexMode } from '../codex/useCodexMode';

interface JumpRequest {
  sceneId: string;
  charOffset: number;
}

export function useJumpRequests(editor: Editor | null, loadedSceneId: string | null, codexRef: { current: CodexMode | null }): void {
  const jumpRef = useRef<JumpRequest | null>(null);
  const [jumpTick, setJumpTick] = useState(0);
  useEffect(() => {
    const onJump = (request: JumpRequest) => {
      jumpRef.current = request;
      codexRef.current?.close();
      const { projects } = useAppStore.getState();
      if (projects.activeSceneId !== request.sceneId) projects.setActiveScene(request.sceneId);
      else setJumpTick((n) => n + 1);
    };
    appEvents.on('editor:jumpTo', onJump);
    return () => appEvents.off('editor:jumpTo', onJump);
  }, [codexRef]);
  useEffect(() => {
    const jump = jumpRef.current;
    if (!jump || !editor || loadedSceneId !== jump.sceneId) return;
    jumpRef.current = null;
    const position = Math.max(1, Math.min(jump.charOffset + 1, editor.state.doc.content.size));
    editor.chain().focus().setTextSelection(position).scrollIntoView().run();
  }, [editor, loadedSceneId, jumpTick]);
}
