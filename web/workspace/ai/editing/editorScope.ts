// What the editor's AI requests know of where the writer is: the system
// prompt (the writer's prompt, persona, style and memory) and the analysis
// context of the open scene.
import type { Editor } from '@tiptap/core';
import { dbGetCodexEntries } from '../../../data/functions';
import { useAppStore } from '../../../shell/store';
import { readWriterMemorySync } from '../memory';
import { analysisContext, editorSystemPrompt } from '../prompts';
import { editorPlainText } from './editorText';

export interface EditorScope {
  projectId: string | null;
  projectTitle: string;
  system: string;
  text: string;
  ctx(focus: string): string;
}

export async function editorScope(editor: Editor | null): Promise<EditorScope> {
  const { ai, projects } = useAppStore.getState();
  const project = projects.projects.find((p) => p.id === projects.activeProjectId) ?? null;
  const scene = projects.scenes.find((s) => s.id === projects.activeSceneId) ?? null;
  const codex = project ? await dbGetCodexEntries(project.id).catch(() => []) : [];
  const memory = project ? readWriterMemorySync(project.id, project.title) : null;
  const text = editorPlainText(editor);
  return {
    projectId: project?.id ?? null,
    projectTitle: project?.title ?? '',
    system: editorSystemPrompt({ writerPrompt: ai.prompt, writingStyle: ai.writingStyle, persona: ai.aiPersona, project, scene, codex, memory }),
    text,
    ctx: (focus) => analysisContext(focus, { project, scene, text, codex, memory }),
  };
}
