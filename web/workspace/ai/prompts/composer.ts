// The system prompt of the editor's AI actions and the chat: the writer's own
// prompt with its variables filled, the persona, the style qualities and the
// writer memory in front; and the cheap analysis context of the open scene.
import type { LocalCodexEntry, LocalProject, LocalScene } from '../../../data/functions/types';
import { compactFromSnapshot, formatCompactContext } from '../context';
import { prependWriterMemoryBlock } from '../memory';
import { normalizePersonaId, personaSystemPrompt } from '../personas/personas';

export const BASE_SYSTEM_PROMPT =
  'You are a professional fiction editor and ghost-writer embedded in a novel-writing application. Your outputs are inserted directly into the manuscript. Write in literary prose only — no markdown, no headers, no numbered lists, no meta-commentary.';

export function composeSystemPrompt(writerPrompt: string, styleQualities: readonly string[], personaId: unknown): string {
  const persona = normalizePersonaId(personaId);
  const first = persona === 'custom' ? writerPrompt.trim() || BASE_SYSTEM_PROMPT : (personaSystemPrompt(persona) as string);
  if (!styleQualities.length) return first;
  const style = `Apply these style qualities consistently to all prose: ${styleQualities.join(', ')}. Match the tone, sentence rhythm, and diction implied by each quality.`;
  return `${first}\n\n${style}`;
}

export interface EditorPromptInputs {
  writerPrompt: string;
  writingStyle: readonly string[];
  persona: string;
  project: Pick<LocalProject, 'title' | 'genre'> | null;
  scene: Pick<LocalScene, 'pov'> | null;
  codex: readonly Pick<LocalCodexEntry, 'type' | 'name'>[];
  /** The project's memory mirror; null without an active project. */
  memory: string | null;
}

const orNotSet = (value: string | undefined | null) => (value && value.trim() ? value : 'not set');

export function editorSystemPrompt(inputs: EditorPromptInputs): string {
  const protagonist = inputs.codex.find((e) => e.type === 'character')?.name;
  const filled = inputs.writerPrompt
    .split('{{scene.pov}}').join(orNotSet(inputs.scene?.pov))
    .split('{{project.title}}').join(inputs.project?.title || 'Project')
    .split('{{project.protagonist}}').join(orNotSet(protagonist))
    .split('{{project.genre}}').join(orNotSet(inputs.project?.genre));
  const composed = composeSystemPrompt(filled.trim(), inputs.writingStyle, inputs.persona);
  return inputs.memory === null ? composed : prependWriterMemoryBlock(inputs.memory, composed);
}

export interface AnalysisInputs {
  project: Pick<LocalProject, 'id' | 'title'> | null;
  scene: Pick<LocalScene, 'id' | 'title' | 'act' | 'wordCount' | 'chapterId'> | null;
  /** The editor's plain text. */
  text: string;
  codex: readonly Pick<LocalCodexEntry, 'id' | 'type' | 'name' | 'description'>[];
  memory: string | null;
}

export function analysisContext(focus: string, inputs: AnalysisInputs): string {
  const snapshot = {
    project: { id: inputs.project?.id ?? '', title: inputs.project?.title || 'Project' },
    scenes: inputs.scene
      ? [{ id: inputs.scene.id, title: inputs.scene.title, status: '', act: inputs.scene.act, chapterId: inputs.scene.chapterId, content: inputs.text, wordCount: Number(inputs.scene.wordCount) || 0 }]
      : [],
    codex: inputs.codex.map((e) => ({ id: e.id, type: e.type, name: e.name, description: e.description })),
    canvases: [],
    canvas: { nodes: [], edges: [] },
    timeline: { rows: [], placements: [] },
  };
  const context = formatCompactContext(compactFromSnapshot(snapshot, { focus, sceneText: inputs.text }), focus, 3000);
  return inputs.memory === null ? context : prependWriterMemoryBlock(inputs.memory, context);
}
