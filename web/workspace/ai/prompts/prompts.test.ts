import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { startAiStandIn, type AiStandIn } from '../../../tests/stand-ins/aiProviders.mjs';
import { APIClient, BillingError } from '../client';
import { generateBrainstorm, generateChatTitle, generateConsistencyCheck, generateFeedback } from './collecting';
import { generateCanvas } from './canvasGeneration';
import { composeSystemPrompt, editorSystemPrompt } from './composer';
import {
  streamChat,
  streamDescribe,
  streamExpand,
  streamFromTemplate,
  streamRewrite,
  streamVoiceCheck,
  streamWorldBuildSuggest,
  streamWrite,
  useBuilderClient,
} from './streaming';

let standIn: AiStandIn;
let client: APIClient;
beforeAll(async () => {
  standIn = await startAiStandIn();
});
afterAll(() => standIn.close());
beforeEach(() => {
  client = new APIClient({ origins: standIn.origins });
  client.setProvider('OpenAI');
  client.setApiKey('sk-test');
  client.setModel('gpt-5.4-mini');
  useBuilderClient(client);
});
afterEach(() => standIn.reset());

const sent = () => {
  const request = standIn.chatRequests().at(-1)!;
  const messages = request.body.messages as { role: string; content: string }[];
  return { system: messages.find((m) => m.role === 'system')?.content ?? '', user: messages.find((m) => m.role === 'user')!.content };
};

describe('the streaming builders', () => {
  const cases = [
    {
      name: 'streamWrite',
      run: () => streamWrite({ prompt: 'P', onChunk: () => {} }),
      user: 'Continue from exactly where the scene text ends:\n\nP',
      system: [
        'You are a ghost-writer continuing a manuscript. Your output is pasted directly after the last character in the document — produce prose only, no headings, no commentary, no sign-off.\n\nRules:\n',
        "- Match the narrator's established POV and tense exactly — do not switch\n",
        '- Introduce one meaningful development per 200 words (action, revelation, or shift in tension)\n- Respond in the same language as the scene text',
      ],
    },
    {
      name: 'streamRewrite',
      run: () => streamRewrite({ prompt: 'Make it tense\nShe ran.', onChunk: () => {} }),
      user: 'Rewrite the following passage according to the instruction:\n\nMake it tense\nShe ran.',
      system: ['You are a developmental editor rewriting a manuscript passage. Output ONLY the rewritten prose — no preamble, no explanation, no sign-off.\n\nRules:\n- Preserve all plot events, character names, and facts — change only prose quality\n- Match or stay within ±20% of the original word count\n'],
    },
    {
      name: 'streamExpand',
      run: () => streamExpand({ prompt: 'P', onChunk: () => {} }),
      user: 'Expand the following passage:\n\nP',
      system: ['Expansion goals (in priority order):\n1. Develop the emotional state and internal experience of the POV character\n', '4. Expand to approximately 3× the original word count unless context suggests otherwise\n'],
    },
    {
      name: 'streamDescribe',
      run: () => streamDescribe({ prompt: 'P', onChunk: () => {} }),
      user: 'Describe the following for the story:\n\nP',
      system: ["- Filter all perception through the POV character's current emotional state\n", '- Avoid simile stacking (maximum one simile per paragraph)\n'],
    },
    {
      name: 'streamFromTemplate',
      run: () => streamFromTemplate({ prompt: 'Beats', templateTitle: 'Heist', onChunk: () => {} }),
      user: 'Template: Heist\n\nGuidance:\nBeats\n\nWrite the scene content based on the above guidance.',
      system: ['For SCAFFOLD mode: bullet points of key beats only — no prose sentences.\nFor OUTLINE mode: one short paragraph per beat — prose summaries only.\nFor DRAFT mode:'],
    },
    {
      name: 'streamVoiceCheck',
      run: () => streamVoiceCheck({ prompt: '"Hi."', characterName: 'Mara', profileSummary: 'terse', onChunk: () => {} }),
      user: 'Character: Mara\nEstablished voice profile: terse\n\nScene dialogue lines:\n"Hi."\n\nAnalyse voice consistency. List any lines that break the established voice and suggest rewrites.',
      system: ['Voice dimensions to check:\n- Vocabulary level and register (formal vs. colloquial, simple vs. complex)\n', 'All dialogue lines are consistent with the established voice profile.'],
    },
    {
      name: 'streamWorldBuildSuggest',
      run: () => streamWorldBuildSuggest({ prompt: 'Ctx', projectTitle: 'Book', entityType: 'location', entityName: 'Saltreach', onChunk: () => {} }),
      user: 'Story: "Book"\nEntity type: location\nEntity name: "Saltreach"\n\nContext from scene:\nCtx\n\nGenerate exactly 6 Codex details for this location.',
      system: ['Entity-type guidance:\n- CHARACTER: cover role, motivation, distinguishing trait, relationship to protagonist, speaking style, one secret\n'],
    },
  ];

  it.each(cases)('$name sends its template and its own system prompt', async ({ run, user, system }) => {
    const result = await run();
    expect(result).toEqual({ text: 'Hello from the stand-in.', error: null });
    expect(sent().user).toBe(user);
    for (const part of system) expect(sent().system).toContain(part);
  });

  it('a given context replaces the system prompt', async () => {
    await streamWrite({ prompt: 'P', context: 'Own system.', onChunk: () => {} });
    expect(sent().system).toBe('Own system.');
  });

  it('chat puts a context first, then its role, and has a role of its own without one', async () => {
    await streamChat({ prompt: 'Hi', context: 'CTX', onChunk: () => {} });
    expect(sent()).toEqual({
      user: 'Hi',
      system:
        'CTX\n\n---\n\nYou are an expert creative writing collaborator embedded in Quillstead. Specialize in fiction craft and use provided project context actively — reference character names, established facts, and story events correctly. Keep responses conversational, 3–5 sentences unless more depth needed. Respond in the same language as the user.',
    });
    await streamChat({ prompt: 'Hi', onChunk: () => {} });
    expect(sent().system.startsWith('You are an expert creative writing collaborator embedded in Quillstead, a novel-writing application.')).toBe(true);
  });

  it('reports a failure beside the text, never as text', async () => {
    const pieces: string[] = [];
    client.setApiKey('');
    const offline = await streamWrite({ prompt: 'P', onChunk: (p) => pieces.push(p) });
    expect(offline.text).toBe('');
    expect(offline.error?.message).toBe('No API key set — configure it in Settings → AI.');
    client.setApiKey('sk-test');
    standIn.enqueue('*', { status: 402, message: 'Out of credit' });
    const refused = await streamExpand({ prompt: 'P', onChunk: (p) => pieces.push(p) });
    expect(refused.error).toBeInstanceOf(BillingError);
    expect(pieces).toEqual([]);
    expect(standIn.chatRequests()).toHaveLength(1);
  });

  it('warns about a prompt close to the model’s window and estimates the cost', async () => {
    const warnings: number[][] = [];
    const costs: unknown[] = [];
    await streamWrite({ prompt: 'x'.repeat(30000), onChunk: () => {}, onTokenWarning: (e, w) => warnings.push([e, w]), onCostEstimate: (c) => costs.push(c) });
    expect(warnings).toHaveLength(1);
    expect(warnings[0][1]).toBe(8192);
    expect(warnings[0][0]).toBeGreaterThan(7500);
    expect(costs).toEqual([null]);
    await streamWrite({ prompt: 'P', onChunk: () => {}, options: { model: 'openai/gpt-4o' }, onCostEstimate: (c) => costs.push(c) });
    expect(costs[1]).toMatchObject({ totalUsd: expect.any(Number) });
    expect(standIn.chatRequests().at(-1)!.body.model).toBe('openai/gpt-4o');
  });
});

describe('the system prompt composer', () => {
  const base =
    'You are a professional fiction editor and ghost-writer embedded in a novel-writing application. Your outputs are inserted directly into the manuscript. Write in literary prose only — no markdown, no headers, no numbered lists, no meta-commentary.';

  it.each([
    { persona: 'editor', prompt: 'MY PROMPT', style: [], starts: 'You are a cynical developmental editor', lacks: 'MY PROMPT' },
    { persona: 'custom', prompt: '  ', style: [], starts: base, lacks: 'cynical' },
    { persona: 'custom', prompt: ' Be gothic. ', style: [], starts: 'Be gothic.', lacks: base },
    { persona: 'executor', prompt: 'X', style: [], starts: 'You are a fast, silent writing assistant.', lacks: 'X' },
    { persona: 'no-such', prompt: 'X', style: [], starts: 'You are a fast, silent writing assistant.', lacks: 'X' },
  ])('persona $persona with prompt $prompt', ({ persona, prompt, style, starts, lacks }) => {
    const text = composeSystemPrompt(prompt, style, persona);
    expect(text.startsWith(starts)).toBe(true);
    expect(text).not.toContain(lacks);
  });

  it('adds the style qualities as a paragraph of their own', () => {
    expect(composeSystemPrompt('Mine', ['Lyrical', 'Dark'], 'custom')).toBe(
      'Mine\n\nApply these style qualities consistently to all prose: Lyrical, Dark. Match the tone, sentence rhythm, and diction implied by each quality.',
    );
  });

  it('fills the prompt variables, with "not set" for what is missing, and puts the memory first', () => {
    const text = editorSystemPrompt({
      writerPrompt: 'POV {{scene.pov}} in {{project.title}}, hero {{project.protagonist}}, genre {{project.genre}}.',
      writingStyle: [],
      persona: 'custom',
      project: { title: 'Book', genre: '' },
      scene: { pov: 'Mara' },
      codex: [{ type: 'location', name: 'Port' }, { type: 'character', name: 'Ilse' }],
      memory: '# M\n\n## Canon rules\nNo magic.\n',
    });
    expect(text).toBe('Writer memory (follow these notes for this book):\n# M\n\n## Canon rules\nNo magic.\n\nPOV Mara in Book, hero Ilse, genre not set.');
  });
});

describe('the collecting builders', () => {
  it('reads feedback items out of a messy answer and keeps only whole ones', async () => {
    standIn.enqueue('*', {
      text: 'Sure! [{"category":"Pacing","severity":"high","issue":"Slow open.","suggestion":"Cut."},{"category":"POV","issue":"Drift."}] hope it helps',
    });
    const result = await generateFeedback('scene');
    expect(result).toEqual({ error: null, items: [{ category: 'Pacing', severity: 'high', issue: 'Slow open.', suggestion: 'Cut.' }] });
    expect(sent().user).toBe('Analyze this scene for developmental issues:\n\nscene');
    expect(sent().system).toContain('Return exactly 3 objects, ordered by severity descending.');
  });

  it('answers "No issues found." for an empty list, a failure beside no items otherwise', async () => {
    standIn.enqueue('*', { text: '[]' });
    expect((await generateFeedback('x')).items).toEqual([{ category: 'Info', issue: 'No issues found.', suggestion: '' }]);
    client.setApiKey('');
    expect(await generateFeedback('x')).toEqual({ items: [], error: new Error('No API key set — configure it in Settings → AI.') });
    const stopped = new AbortController();
    stopped.abort();
    expect(await generateFeedback('x', stopped.signal)).toEqual({ items: [], error: null });
  });

  it('takes the scene line as the issue of a consistency finding without one', async () => {
    standIn.enqueue('*', { text: '[{"category":"Character","scene_violation":"Her eyes were blue.","suggestion":"Make them green."}]' });
    expect((await generateConsistencyCheck('x')).items).toEqual([
      { category: 'Character', scene_violation: 'Her eyes were blue.', suggestion: 'Make them green.', issue: 'Her eyes were blue.' },
    ]);
    expect(sent().user).toBe('Check for contradictions between Codex facts and scene:\n\nx');
  });

  it('strips list marks from ideas and drops the short ones', async () => {
    standIn.enqueue('*', { text: '1. A lighthouse keeper hoards letters\n2. Too short\n• - The tide never returns the drowned\n\n* Ok' });
    const result = await generateBrainstorm('ctx', 6);
    expect(result.items).toEqual(['A lighthouse keeper hoards letters', 'The tide never returns the drowned']);
    expect(sent().user).toBe('Generate exactly 6 story ideas for this context. Return one per line, nothing else:\n\nctx');
  });

  it('stops the brainstorm request when its signal aborts', async () => {
    standIn.enqueue('*', { hang: true });
    const stop = new AbortController();
    const pending = generateBrainstorm('ctx', 6, stop.signal);
    await standIn.waitForRequests(1);
    stop.abort();
    expect(await pending).toEqual({ items: [], error: null });
  });

  it('titles a chat with at most 40 characters, and "Chat" when the request fails', async () => {
    standIn.enqueue('*', { text: '  The Lighthouse Keeper And Her Forty Drowned Letters  ' }, { status: 500 });
    expect(await generateChatTitle('Who keeps the light?', 'She does.')).toBe('The Lighthouse Keeper And Her Forty Drow');
    expect(sent().user).toBe(
      'Summarize this chat exchange in 3-5 words max, 40 chars. Be specific and short. No punctuation.\n\nUser: Who keeps the light?\n\nYou: She does.',
    );
    expect(await generateChatTitle('a', 'b')).toBe('Chat');
  });
});

describe('canvas generation', () => {
  it('fills each node’s group from its type and checks the layout', async () => {
    standIn.enqueue('*', {
      text: 'Thinking… {"nodes":[{"label":"Storm","type":"idea","group":" world "},{"label":"Mara","type":"character"}],"edges":[{"from":0,"to":1,"label":"strands"}]}',
    });
    const suggestion = await generateCanvas('ctx', 'canvas', [{ label: 'Harbour' }]);
    expect(suggestion.nodes.map((n) => n.group)).toEqual(['world', 'character']);
    expect(suggestion.edges).toEqual([{ from: 0, to: 1, label: 'strands' }]);
    expect(sent().user).toBe('Add new connected story elements that enrich the plot:\n\nctx');
    expect(sent().system).toContain('Existing canvas nodes you can connect new nodes to (use "links" array with 0-based existingNode index):\n[0] Harbour');
    expect(sent().system).toContain('- CANVAS mode: generate nodes representing diverse story dimensions');
  });

  it.each([
    { text: 'no json here', error: 'AI returned no valid JSON.' },
    { text: '{"nodes":[]}', error: 'AI returned empty nodes.' },
    { text: '{"nodes":[{"label":"","type":"idea"}]}', error: /^Invalid AI layout: / },
  ])('fails with "$error"', async ({ text, error }) => {
    standIn.enqueue('*', { text });
    await expect(generateCanvas('ctx', 'node')).rejects.toThrow(error);
  });
});
