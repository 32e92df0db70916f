// The starting documents a new scene can be made from.
import type { SceneNode } from '../editor/core';

export interface ContentTemplate {
  id: string;
  labelKey: string;
  content: SceneNode;
}

const text = (value: string) => [{ type: 'text', text: value }];
const H = (value: string): SceneNode => ({ type: 'heading', attrs: { level: 2 }, content: text(value) });
const P = (value: string): SceneNode => ({ type: 'paragraph', content: text(value) });
const E: SceneNode = { type: 'paragraph' };
const doc = (...blocks: SceneNode[]): SceneNode => ({ type: 'doc', content: blocks });

export const contentTemplates: readonly ContentTemplate[] = [
  { id: 'blank', labelKey: 'editor.templateBlank', content: doc(E) },
  {
    id: 'opening',
    labelKey: 'editor.templateOpening',
    content: doc(
      H('Setting the Stage'), P('Describe where and when the scene takes place. Ground the reader in the world.'), E,
      H('Entering Characters'), P('Who is present? What is their state of mind as the scene begins?'), E,
      H('Inciting Moment'), P('What happens to kick off this scene? What changes?'), E,
    ),
  },
  {
    id: 'action',
    labelKey: 'editor.templateAction',
    content: doc(
      H('The Trigger'), P("What sets off the action? Conflict, danger, or a decision that can't wait."), E,
      H('The Struggle'), P('Short, punchy sentences. Immediate sensory details. No time to think — only react.'), E,
      H('The Outcome'), P('Who wins? What is lost? What changes because of this moment?'), E,
    ),
  },
  {
    id: 'dialogue',
    labelKey: 'editor.templateDialogue',
    content: doc(
      H('Before the Conversation'), P('What does each character want from this exchange? What do they fear?'), E,
      H('The Exchange'), P('"What do you want?" one character said.'), E, P('"You already know."'), E,
      H('Subtext & Aftermath'), P('What was left unsaid? How has the relationship shifted?'), E,
    ),
  },
  {
    id: 'introspection',
    labelKey: 'editor.templateIntrospection',
    content: doc(
      H('The Catalyst'), P('What event, memory, or observation triggers this moment of reflection?'), E,
      H('The Inner Landscape'), P('Stream of consciousness, memories, contradictions. The character thinks — really thinks.'), E,
      H('The Realization'), P('Something shifts. A decision is made, or a belief is challenged.'), E,
    ),
  },
];

export function findContentTemplate(id: string): ContentTemplate | undefined {
  return contentTemplates.find((template) => template.id === id);
}
