// The brainstorm as the writer drives it, against the stand-in provider: what
// is asked, what the preview offers, and what reaches the canvas when.
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { startAiStandIn, type AiStandIn } from '../../../tests/stand-ins/aiProviders.mjs';
import { dbCreateCanvas, dbGetCanvas } from '../../../data/functions';
import { useAppStore } from '../../../shell/store';
import { openProject, toasts } from '../../ai/testSetup';
import { renderInEnglish } from '../../editor/testRender';
import { createCanvasWriter } from '../board/canvasWriter';
import type { BoardHandle } from '../board/CanvasBoard';
import { toBoardNode, type BoardEdge, type BoardNode } from '../model/flow';
import { defaultCanvasTheme } from '../model/styles';
import { useBrainstorm, type BrainstormHook } from './useBrainstorm';

let standIn: AiStandIn;
beforeAll(async () => {
  standIn = await startAiStandIn();
});
afterAll(() => standIn.close());
afterEach(() => standIn.reset());

const answer = (labels: string[], extra: object = {}) => ({
  text: `Here is the map: ${JSON.stringify({ nodes: labels.map((label) => ({ label, description: `About ${label}.`, type: 'idea', group: 'plot_event' })), edges: [{ from: 0, to: 1, label: 'leads to' }], ...extra })}`,
});

let board: BoardHandle & { state: { nodes: BoardNode[]; edges: BoardEdge[] } };
let hook: BrainstormHook;

function Harness() {
  hook = useBrainstorm(board);
  return <>{hook.ui}</>;
}

beforeEach(async () => {
  await openProject(standIn);
  const canvas = await dbCreateCanvas('p1', 'Plot');
  const writer = createCanvasWriter('p1', canvas.id, false);
  const wreck = { id: 'n-wreck', projectId: 'p1', canvasId: canvas.id, type: 'scene', position: { x: 500, y: 500 }, data: { label: 'Wreck', description: 'The ship goes down.' } };
  await writer.saveNode(wreck);
  const state = { nodes: [toBoardNode(wreck)], edges: [] as BoardEdge[] };
  board = {
    state,
    nodes: () => state.nodes,
    edges: () => state.edges,
    centre: () => ({ x: 0, y: 0 }),
    edgeType: 'default',
    look: defaultCanvasTheme,
    scenes: [],
    writer,
    addToBoard: (nodes, edges) => {
      state.nodes = [...state.nodes, ...nodes];
      state.edges = [...state.edges, ...edges];
    },
    removeFromBoard: (nodeIds, edgeIds) => {
      const gone = new Set(nodeIds);
      state.nodes = state.nodes.filter((n) => !gone.has(n.id));
      state.edges = state.edges.filter((e) => !edgeIds.includes(e.id) && !gone.has(e.source) && !gone.has(e.target));
    },
  };
  renderInEnglish(<Harness />);
});

const storedLabels = async () => (await dbGetCanvas('p1', board.writer.canvasId)).nodes.map((n) => n.data.label).sort();
const boardLabels = () => board.state.nodes.map((n) => n.data.label).sort();
const lastToast = () => toasts().at(-1);
const requestText = (index: number) => {
  const messages = standIn.chatRequests()[index].body.messages as { role: string; content: string }[];
  return { system: messages.find((m) => m.role === 'system')?.content ?? '', user: messages.at(-1)?.content ?? '' };
};

async function preview(): Promise<HTMLElement> {
  return screen.findByRole('dialog', { name: 'Preview AI changes' });
}

async function generateFromDialog() {
  act(() => hook.controls.start());
  const dialog = await screen.findByRole('dialog', { name: 'AI Brainstorm' });
  fireEvent.click(within(dialog).getByRole('button', { name: 'Generate' }));
}

async function acceptPreview() {
  fireEvent.click(within(await preview()).getByRole('button', { name: 'Accept' }));
  await waitFor(() => expect(hook.controls.busy).toBe(false));
  await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Preview AI changes' })).toBeNull());
}

describe('the canvas brainstorm', () => {
  it('without a key "✦ AI Brainstorm" says so with the way to Settings, and opens no dialog', async () => {
    act(() => useAppStore.getState().ai.setApiKey(''));
    act(() => hook.controls.start());
    await waitFor(() => expect(lastToast()).toMatchObject({ tone: 'warning', title: 'No AI key configured', description: 'Add an API key in Settings to use AI canvas brainstorm.' }));
    lastToast()!.action!.onClick();
    expect(useAppStore.getState().ui.currentPage).toBe('settings');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(standIn.chatRequests()).toHaveLength(0);
  });

  it('asks with nothing chosen, previews without writing, adds on Accept and takes it all back on Undo', async () => {
    standIn.enqueue('*', answer(['Salvage rights', 'Harbour debt', 'Who cut the rope?'], { links: [{ newNode: 2, existingNode: 0, label: 'haunts' }] }));
    await generateFromDialog();
    const shown = await preview();
    expect(within(shown).getByText('3 nodes, 2 links (type)')).toBeTruthy();
    const { system, user } = requestText(0);
    expect(system).not.toContain('Generate ONLY nodes of these types');
    expect(system).not.toContain('Focus specifically on');
    expect(system).toContain('[0] Wreck');
    expect(user).toContain('Add new connected story elements');
    expect(user).toContain('(scene) Wreck: The ship goes down.');
    expect(await storedLabels()).toEqual(['Wreck']);

    await acceptPreview();
    expect(await storedLabels()).toEqual(['Harbour debt', 'Salvage rights', 'Who cut the rope?', 'Wreck']);
    expect(boardLabels()).toEqual(await storedLabels());
    expect(toasts().map((t) => t.title)).toEqual(expect.arrayContaining(['Added 3 nodes, 2 connections', 'Nodes added to canvas.']));
    expect(hook.controls.hasBatch).toBe(true);

    act(() => hook.controls.undo());
    await waitFor(() => expect(lastToast()?.title).toBe('Brainstorm undone'));
    expect(await storedLabels()).toEqual(['Wreck']);
    expect(boardLabels()).toEqual(['Wreck']);
    expect((await dbGetCanvas('p1', board.writer.canvasId)).edges).toEqual([]);
    await waitFor(() => expect(hook.controls.hasBatch).toBe(false));
  });

  it('a node expansion asked again with "Regenerate" asks about the same node', async () => {
    standIn.enqueue('*', answer(['Salvage', 'Debt']), answer(['Rope', 'Knife']));
    act(() => hook.suggestLinks('n-wreck'));
    fireEvent.click(within(await preview()).getByRole('button', { name: 'Regenerate' }));
    await waitFor(() => expect(standIn.chatRequests()).toHaveLength(2));
    for (const index of [0, 1]) {
      const { system, user } = requestText(index);
      expect(user).toMatch(/^Expand this story element with connected nodes and relationships:\n\nExpand node: "Wreck"\nDescription: The ship goes down\./);
      expect(system).toContain('EXPAND mode');
    }
    await acceptPreview();
    expect(await storedLabels()).toEqual(['Knife', 'Rope', 'Wreck']);
  });

  it('"Regen" keeps the last batch until its replacement is accepted, and asks before removing a card the writer changed', async () => {
    standIn.enqueue('*', answer(['Salvage', 'Debt', 'Rumour']));
    await generateFromDialog();
    await acceptPreview();
    expect(await storedLabels()).toEqual(['Debt', 'Rumour', 'Salvage', 'Wreck']);

    // A refused request leaves the batch as it was.
    standIn.enqueue('*', { status: 402, message: 'No credit left' });
    act(() => hook.controls.regenerate());
    await waitFor(() => expect(lastToast()).toMatchObject({ tone: 'error', title: 'Insufficient credits', description: 'No credit left', action: { label: 'Add credits →' } }));
    expect(await storedLabels()).toEqual(['Debt', 'Rumour', 'Salvage', 'Wreck']);

    // Cancelled: still as it was. The dialog's values as they are now go with the request.
    act(() => hook.controls.start());
    const dialog = await screen.findByRole('dialog', { name: 'AI Brainstorm' });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Question' }));
    fireEvent.change(within(dialog).getByPlaceholderText('e.g. Act 2, romance subplot, antagonist motivation…'), { target: { value: ' the lighthouse ' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Cancel' }));
    standIn.enqueue('*', answer(['Beacon', 'Keeper']));
    act(() => hook.controls.regenerate());
    fireEvent.click(within(await preview()).getByRole('button', { name: 'Cancel' }));
    const { system, user } = requestText(standIn.chatRequests().length - 1);
    expect(system).toContain('- Generate ONLY nodes of these types: question');
    expect(system).toContain('- Focus specifically on: the lighthouse');
    // The cards being replaced are not offered to build on.
    expect(system).not.toContain('Salvage');
    expect(user).not.toContain('Salvage');
    expect(await storedLabels()).toEqual(['Debt', 'Rumour', 'Salvage', 'Wreck']);

    // The writer renames one card of the batch; on Accept they are asked, and keep it.
    const salvage = board.state.nodes.find((n) => n.data.label === 'Salvage')!;
    board.state.nodes = board.state.nodes.map((n) => (n.id === salvage.id ? { ...n, data: { ...n.data, label: 'Salvage (mine)' } } : n));
    await board.writer.saveNode({ id: salvage.id, projectId: 'p1', canvasId: board.writer.canvasId, type: 'idea', position: salvage.position, data: { ...salvage.data, label: 'Salvage (mine)' } });
    standIn.enqueue('*', answer(['Beacon', 'Keeper']));
    act(() => hook.controls.regenerate());
    fireEvent.click(within(await preview()).getByRole('button', { name: 'Accept' }));
    const ask = await screen.findByRole('dialog', { name: 'Remove the changed nodes too?' });
    expect(within(ask).getByText(/^1 of the nodes from the last brainstorm were changed/)).toBeTruthy();
    fireEvent.click(within(ask).getByRole('button', { name: 'Keep them' }));
    await waitFor(() => expect(toasts().some((t) => t.title === 'Added 2 nodes, 1 connections')).toBe(true));
    expect(await storedLabels()).toEqual(['Beacon', 'Keeper', 'Salvage (mine)', 'Wreck']);
    expect(boardLabels()).toEqual(await storedLabels());
  });
});
