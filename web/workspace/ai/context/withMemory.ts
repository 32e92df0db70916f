// The context a request carries, with the writer memory in front of it.
import { prependWriterMemoryBlock, readWriterMemory } from '../memory';
import { buildCompactContext } from './compact';
import { formatCompactContext } from './format';
import type { MentionRef } from './mentions';

export interface ContextWithMemoryOptions {
  focus?: string;
  activeCanvasId?: string;
  mentions?: readonly MentionRef[];
  sceneText?: string;
  projectTitle?: string;
  budget?: number;
}

export async function contextWithMemory(projectId: string, options: ContextWithMemoryOptions = {}): Promise<{ memory: string; context: string; promptBlock: string }> {
  const [memory, compact] = await Promise.all([
    readWriterMemory(projectId, options.projectTitle),
    buildCompactContext(projectId, { focus: options.focus, activeCanvasId: options.activeCanvasId, mentions: options.mentions, sceneText: options.sceneText }),
  ]);
  const context = formatCompactContext(compact, options.focus, options.budget);
  return { memory, context, promptBlock: prependWriterMemoryBlock(memory, context) };
}
