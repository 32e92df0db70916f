import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Editor } from '@tiptap/core';
import { startAiStandIn, type AiStandIn } from '../../../tests/stand-ins/aiProviders.mjs';
import { dbCreateCanvas, dbGetCanvas } from '../../../data/functions';
import { useAppStore } from '../../../shell/store';
import { panelState, setPanel } from '../panel/panelStore';
import { handlePanelIntent, panelSnapshot } from '../panel/snapshot';
import { openProject, toasts, translate } from '../testSetup';
import { submitChat } from './chatController';
import { findMentions, loadMentionEntities, type MentionEntity } from './mentions';
import { acceptPreview } from './previewActions';
import { startNewChat } from './sessionOps';
import { keepProjectChat, sessionsKey } from './sessions';

let standIn: AiStandIn;
let editor: Editor;
beforeAll(async () => {
  standIn = await startAiStandIn();
});
afterAll(() => standIn.close());
beforeEach(async () => {
  ({ editor } = await openProject(standIn));
});
afterEach(() => {
  standIn.reset();
  vi.restoreAllMocks();
});

const ai = () => useAppStore.getState().ai;
const active = () => ai().sessions.find((s) => s.id === ai().activeSessionId)!;
async function send(message: string, entities: MentionEntity[] = []) {
  setPanel({ chatInput: message });
  await submitChat({ editor, entities, t: translate });
}

describe('mentions in a message', () => {
  const entities: MentionEntity[] = [
    { kind: 'character', id: 'c1', name: 'Mara Vell', handle: 'MaraVell' },
    { kind: 'canvas', id: 'cv1', name: 'Plot', handle: 'Canvas:Plot' },
  ];
  it.each([
    { message: 'Ask @maravell and @Canvas:Plot, then @MaraVell again', found: ['c1', 'cv1'] },
    { message: 'mail me at someone@MaraVell.com', found: [] },
    { message: '@nobody is here', found: [] },
    { message: '(@MaraVell)', found: ['c1'] },
  ])('$message', ({ message, found }) => {
    expect(findMentions(message, entities).map((e) => e.id)).toEqual(found);
  });
});

describe('a chat message', () => {
  it('offline, the answer says so and no request goes out', async () => {
    vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(false);
    await send('Hello?');
    expect(active().messages.map((m) => [m.role, m.content])).toEqual([
      ['user', 'Hello?'],
      ['assistant', '⚠ AI offline — no internet connection.'],
    ]);
    expect(standIn.requests).toHaveLength(0);
  });

  it('streams the answer into the session with this chat’s own settings', async () => {
    standIn.enqueue('*', { pieces: ['Rain ', 'suits ', 'her.'] });
    setPanel({ chatSettings: { temperature: 0.2, maxTokens: 512, modelOverride: 'gpt-5.4' } });
    await send('What fits Mara?');
    expect(active().messages.at(-1)).toMatchObject({ role: 'assistant', content: 'Rain suits her.' });
    const [request] = standIn.chatRequests();
    expect(request.body).toMatchObject({ model: 'gpt-5.4', temperature: 0.2, max_tokens: 512 });
    expect(request.body.messages[0].content).toContain('When the user asks for a new Codex card, emit {"type":"codex.suggest_card"');
    expect(request.body.messages[1].content.startsWith("Respond to the user's message.\n\nUser: What fits Mara?\n\nNovel context:\nProject: \"Book\"")).toBe(true);
  });

  it('a session made with "＋ New Chat" takes its first 40 characters as title, and no AI title follows', async () => {
    startNewChat();
    const message = 'A sixty character question about the harbour and the storms.';
    await send(message);
    expect(active().title).toBe(message.slice(0, 40));
    expect(standIn.chatRequests()).toHaveLength(1);
  });

  it('a session the first message made stays "New chat" until the second answer, then gets the AI title', async () => {
    standIn.enqueue('*', { text: 'First answer.' }, { text: 'Second answer.' }, { text: 'Harbour Storm Talk' });
    await send('First question');
    expect(active().title).toBe('New chat');
    await send('Second question');
    expect(active().title).toBe('Harbour Storm Talk');
    expect(standIn.chatRequests()[2].body.messages.at(-1).content).toBe(
      'Summarize this chat exchange in 3-5 words max, 40 chars. Be specific and short. No punctuation.\n\nUser: First question\n\nYou: Second answer.',
    );
  });

  it('a billing refusal is a notice and a warning, never an answer to insert or title', async () => {
    standIn.enqueue('*', { text: 'First answer.' }, { status: 402, message: 'No credit left' });
    await send('First question');
    await send('Second question');
    expect(active().messages.at(-1)).toMatchObject({ role: 'assistant', content: '⚠ No credit left' });
    expect(active().title).toBe('New chat');
    expect(standIn.chatRequests()).toHaveLength(2);
    const notice = toasts().find((t) => t.title === 'canvas.insufficientCredits')!;
    expect(notice).toMatchObject({ tone: 'error', description: 'No credit left', action: { label: 'canvas.addCreditsBtn' } });
    expect(panelState().preview).toBeNull();
  });

  it('shows only the memory preview of a reply that carries a memory update and a text action', async () => {
    standIn.enqueue('*', {
      text: `Noted. ${JSON.stringify([
        { type: 'text.write', mode: 'scene', prompt: 'p', content: 'Prose.' },
        { type: 'memory.update', sections: { 'Voice & tone': 'Terse.' }, reason: 'You asked.' },
      ])}`,
    });
    await send('Remember: terse.');
    expect(panelState().preview).toMatchObject({ kind: 'memory', diff: [{ heading: 'Voice & tone', before: '(not set yet)', after: 'Terse.' }] });
  });

  it('a mentioned canvas goes into the context, and accepted nodes land on it', async () => {
    await dbCreateCanvas('p1', 'Main');
    const plot = await dbCreateCanvas('p1', 'Plot');
    const entities = await loadMentionEntities('p1');
    standIn.enqueue('*', { text: 'Here: {"type":"canvas.add_nodes","nodes":[{"label":"Storm","type":"idea","group":"world"}],"edges":[]}' });
    await send('Map the storm on @Canvas:Plot', entities);
    expect(standIn.chatRequests()[0].body.messages[1].content).toContain('Mentions:\n- @canvas:Plot {"name":"Plot"}');
    expect(panelState()).toMatchObject({ mentionedCanvasId: plot.id, preview: { kind: 'canvas' } });
    await acceptPreview(editor, translate);
    expect((await dbGetCanvas('p1', plot.id)).nodes.map((n) => n.data.label)).toEqual(['Storm']);
    expect(panelState().preview).toMatchObject({ committed: true });
  });

  it('a canvas suggestion with no canvas to land on makes one', async () => {
    standIn.enqueue('*', { text: '{"type":"canvas.add_nodes","nodes":[{"label":"Storm","type":"idea","group":"world"}]}' });
    await send('Map it');
    await acceptPreview(editor, translate);
    const { nodes } = await dbGetCanvas('p1');
    expect(nodes).toHaveLength(1);
    expect(nodes[0].canvasId).toMatch(/^canvas-/);
  });
});

describe('keeping the chat', () => {
  it('writes the sessions a few times while an answer streams, and the whole answer at the end', async () => {
    const stop = keepProjectChat('p1');
    const pieces = Array.from({ length: 40 }, (_, i) => `w${i} `);
    standIn.enqueue('*', { pieces, delayMs: 5 });
    const writes = vi.spyOn(Storage.prototype, 'setItem');
    await send('Long answer please');
    const sessionWrites = writes.mock.calls.filter(([key]) => key === sessionsKey('p1'));
    expect(sessionWrites.length).toBeLessThan(10);
    const stored = JSON.parse(localStorage.getItem(sessionsKey('p1'))!);
    expect(stored[0].messages.at(-1).content).toBe(pieces.join(''));
    stop();
  });
});

describe('the panel as data', () => {
  it('carries whether a key is set but never the key, and takes the writer’s actions as intents', async () => {
    standIn.enqueue('*', { text: 'Answer by intent.' });
    const env = { editor, entities: [], t: translate };
    handlePanelIntent({ type: 'setChatInput', value: 'Through an intent' }, env);
    await handlePanelIntent({ type: 'chatSubmit' }, env);
    const snapshot = panelSnapshot();
    expect(snapshot).toMatchObject({ hasApiKey: true, connected: true, messages: [{ content: 'Through an intent' }, { content: 'Answer by intent.' }] });
    expect(JSON.stringify(snapshot)).not.toContain('sk-test');
    expect(handlePanelIntent({ type: 'noSuchIntent' }, env)).toBeUndefined();
  });
});
