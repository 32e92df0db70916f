// Defaults and persona ids of the AI settings, free of any dependency so the
// state store can use them too.
import { buildSetting } from '../../platform/buildSettings';

/** The runner's default address: the one the content security policy admits. */
export const DEFAULT_OLLAMA_URL = buildSetting('QS_OLLAMA_ORIGIN') || 'http://127.0.0.1:11434';

export const DEFAULT_AI_PROMPT =
  "You are a literary AI assistant. Write in the current project style, consider the POV {{scene.pov}} and emotional arc of the scene. If the project has a main character {{project.protagonist}}, consult the Codex and do not contradict the novel's world.";

export const PERSONA_IDS = ['concise', 'coauthor', 'editor', 'beta', 'line_editor', 'custom'] as const;

/** Empty and the older "executor" read as "concise", and so does any unknown id. */
export function normalizePersonaId(id: unknown): string {
  if (typeof id !== 'string' || id === '' || id === 'executor') return 'concise';
  return (PERSONA_IDS as readonly string[]).includes(id) ? id : 'concise';
}
