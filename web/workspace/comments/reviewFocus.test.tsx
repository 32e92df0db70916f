// The review focus chosen beside the toolbar's button reaches the provider
// as the system prompt's focus line, through the AI client.
import { fireEvent, screen } from '@testing-library/react';
import { startAiStandIn, type AiStandIn } from '../../tests/stand-ins/aiProviders.mjs';
import { openProject } from '../ai/testSetup';
import { renderInEnglish } from '../editor/testRender';
import type { APIClient } from '../ai/client';
import { REVIEW_FOCUSES, type ReviewFocus } from './model/review';
import { ReviewFocusSelect } from './ReviewFocusSelect';
import { runAiReview } from './runAiReview';

let standIn: AiStandIn;
let client: APIClient;
beforeAll(async () => {
  standIn = await startAiStandIn();
});
afterAll(() => standIn.close());
beforeEach(async () => {
  ({ client } = await openProject(standIn));
});
afterEach(() => standIn.reset());

const FOCUS_LINES: Record<ReviewFocus, string> = {
  all: 'Cover any issue you find: plot, style, factual accuracy, dialogue, and continuity.',
  plot: 'Focus on PLOT: pacing, stakes, motivation, structure, and logic of events.',
  style: 'Focus on STYLE: prose quality, word repetition, clarity, rhythm, and tone.',
  factcheck: 'Focus on FACTUAL accuracy: real-world facts, internal world rules, and plausibility.',
  dialogue: 'Focus on DIALOGUE: voice distinctiveness, naturalness, and attribution.',
  continuity: 'Focus on CONTINUITY: contradictions with earlier details (names, appearance, timeline, objects).',
};

describe('the AI review’s focus', () => {
  it.each(Object.entries(FOCUS_LINES))('%s is asked of the provider', async (focus, line) => {
    standIn.enqueue('*', { text: JSON.stringify([{ quote: 'The rain fell', category: 'style', body: 'Fine.' }]) });
    const items = await runAiReview('The rain fell on the harbour.', focus, { projectId: 'p1', client });
    expect(items).toEqual([{ quote: 'The rain fell', category: 'style', body: 'Fine.' }]);
    const sent = standIn.chatRequests().at(-1)!.body.messages as { role: string; content: string }[];
    const system = sent.find((m) => m.role === 'system')!.content;
    expect(system).toContain(`a single scene of a novel.\n${line}\n\nReturn ONLY`);
    expect(sent.at(-1)!.content).toBe('SCENE:\n\nThe rain fell on the harbour.');
  });

  it('is offered as the six choices, everything first', () => {
    const chosen: ReviewFocus[] = [];
    renderInEnglish(<ReviewFocusSelect focus="all" onChange={(focus) => chosen.push(focus)} t={(key) => key} />);
    const select = screen.getByRole('combobox', { name: 'editor.aiReviewFocusLabel' });
    expect([...select.querySelectorAll('option')].map((o) => o.value)).toEqual(['all', 'plot', 'style', 'factcheck', 'dialogue', 'continuity']);
    fireEvent.change(select, { target: { value: 'continuity' } });
    expect(chosen).toEqual(['continuity']);
    expect(REVIEW_FOCUSES).toHaveLength(6);
  });
});
