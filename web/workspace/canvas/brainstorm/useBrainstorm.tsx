// The board's AI brainstorm: ask for new connected cards for the whole
// canvas or around one card, preview the answer, and only on "Accept" put it
// on the board. The last one added can be asked again or taken back; it is
// taken off only once its replacement is accepted, and cards the writer has
// changed since are not removed without asking.
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { useI18n } from '../../../i18n';
import { useAppStore, type Toast } from '../../../shell/store';
import { ConfirmModal, useConfirm } from '../../../ui/kit';
import { BillingError, checkAvailability, ProviderUnavailableError, type UnavailableReason } from '../../ai/client';
import { cleanApiKey, isUsableKey } from '../../ai/client/keys';
import { builderClient, generateCanvas } from '../../ai/prompts';
import { openBillingPage } from '../../ai/stream/notices';
import type { BoardHandle } from '../board/CanvasBoard';
import type { BrainstormControls } from '../board/CanvasToolbar';
import { applySuggestion, changedBatchNodes, removeBatch, type BatchSnapshot } from './applySuggestion';
import { BrainstormPreviewModal } from './BrainstormPreviewModal';
import { BrainstormScopeModal } from './BrainstormScopeModal';
import {
  hasContent,
  INITIAL_SCOPE,
  nodeExpansionText,
  requestFromScope,
  type BrainstormAsk,
  type BrainstormBatch,
  type ScopeValues,
  type Suggestion,
  type SuggestionContext,
} from './model';
import { canvasRequestText } from './requestText';

/** The last apply on a canvas, with what it asked, so "Regen" can ask it again. */
export interface LastBrainstorm {
  batch: BrainstormBatch;
  snapshot: BatchSnapshot;
  ask: BrainstormAsk;
}

interface Pending {
  suggestion: Suggestion;
  context: SuggestionContext;
  ask: BrainstormAsk;
  /** The batch this answer replaces once accepted ("Regen"). */
  replaces: LastBrainstorm | null;
}

/** What lives as long as the page: the dialog's values and each canvas's last batch. */
export interface BrainstormMemory {
  scope: ScopeValues;
  setScope(values: ScopeValues): void;
  lastByCanvas: Map<string, LastBrainstorm>;
}

export const BrainstormMemoryContext = createContext<BrainstormMemory | null>(null);

export function useBrainstormMemory(): BrainstormMemory {
  const [scope, setScope] = useState<ScopeValues>(INITIAL_SCOPE);
  const lastByCanvas = useRef(new Map<string, LastBrainstorm>()).current;
  return useMemo(() => ({ scope, setScope, lastByCanvas }), [lastByCanvas, scope]);
}

const UNAVAILABLE_TEXTS: Readonly<Record<UnavailableReason, { title: string; description: string }>> = {
  offline: { title: 'canvas.brainstormOffline', description: 'canvas.brainstormOfflineHint' },
  'local-unreachable': { title: 'canvas.brainstormLocalUnreachable', description: 'canvas.brainstormLocalUnreachableHint' },
  'no-key': { title: 'canvas.brainstormNoKey', description: 'canvas.brainstormNoKeyHint' },
};

export interface BrainstormHook {
  controls: BrainstormControls;
  suggestLinks(nodeId: string): void;
  ui: ReactNode;
}

export function useBrainstorm(board: BoardHandle): BrainstormHook {
  const { t } = useI18n();
  const { confirm, modalProps } = useConfirm();
  const ownMemory = useBrainstormMemory();
  const memory = useContext(BrainstormMemoryContext) ?? ownMemory;
  const { projectId, canvasId } = board.writer;
  const boardRef = useRef(board);
  boardRef.current = board;
  const scopeRef = useRef(memory.scope);
  scopeRef.current = memory.scope;
  const tRef = useRef(t);
  tRef.current = t;

  const [busy, setBusyState] = useState(false);
  const busyRef = useRef(false);
  const setBusy = (value: boolean) => {
    busyRef.current = value;
    setBusyState(value);
  };
  const [scopeOpen, setScopeOpen] = useState(false);
  const [pending, setPending] = useState<Pending | null>(null);
  const [last, setLastState] = useState<LastBrainstorm | null>(() => memory.lastByCanvas.get(canvasId) ?? null);
  const lastRef = useRef(last);
  const setLast = useCallback((next: LastBrainstorm | null) => {
    lastRef.current = next;
    if (next) memory.lastByCanvas.set(canvasId, next);
    else memory.lastByCanvas.delete(canvasId);
    setLastState(next);
  }, [canvasId, memory.lastByCanvas]);

  // An answer that arrives after the board closed is dropped, and its request stopped.
  const live = useRef(new AbortController());
  useEffect(() => {
    const controller = new AbortController();
    live.current = controller;
    return () => controller.abort();
  }, []);

  const toast = (value: Omit<Toast, 'id'>) => useAppStore.getState().ui.pushToast(value);
  const openSettings = () => useAppStore.getState().ui.setPage('settings');

  const warnUnavailable = (reason: UnavailableReason) => {
    const text = UNAVAILABLE_TEXTS[reason];
    toast({ tone: 'warning', title: tRef.current(text.title), description: tRef.current(text.description), action: { label: tRef.current('canvas.goToSettings'), onClick: openSettings } });
  };

  const failed = (error: unknown) => {
    const tr = tRef.current;
    if (error instanceof BillingError) {
      toast({ tone: 'error', title: tr('canvas.insufficientCredits'), description: error.message, action: { label: tr('canvas.addCreditsBtn'), onClick: () => openBillingPage(error.billingUrl) } });
    } else if (error instanceof ProviderUnavailableError) {
      warnUnavailable(error.reason);
    } else {
      toast({ tone: 'error', title: tr('canvas.brainstormFailed'), description: (error instanceof Error && error.message) || tr('canvas.brainstormUnknownError') });
    }
  };

  /** Asks the AI and opens the preview; the batch being replaced stays on the board meanwhile. */
  const ask = async (what: BrainstormAsk, replaces: LastBrainstorm | null) => {
    if (busyRef.current) return;
    setBusy(true);
    const signal = live.current.signal;
    try {
      const b = boardRef.current;
      // An answer that replaces a batch is not built on the cards it replaces.
      const leaving = new Set(replaces?.batch.nodeIds ?? []);
      const nodes = b.nodes().filter((node) => !leaving.has(node.id));
      const edges = b.edges().filter((edge) => !leaving.has(edge.source) && !leaving.has(edge.target));
      const existing = nodes.map((node) => ({ id: node.id, label: node.data.label ?? '' }));
      let context: SuggestionContext;
      let suggestion: Suggestion;
      let asked = what;
      if (what.mode === 'canvas') {
        const title = useAppStore.getState().projects.projects.find((p) => p.id === projectId)?.title;
        const text = await canvasRequestText(projectId, canvasId, title, nodes, edges);
        context = { origin: b.centre(), existing, mode: 'canvas', grouping: what.request.groupBy ?? 'type', request: what.request };
        suggestion = await generateCanvas(text, 'canvas', existing, signal, what.request);
      } else {
        // The card as it is now; as it was asked about, should it be gone since.
        const expanded = what.node;
        const current = nodes.find((node) => node.id === expanded.id);
        const node = current
          ? { ...expanded, label: current.data.label ?? '', description: current.data.description ?? '', position: { ...current.position } }
          : expanded;
        const others = nodes.filter((other) => other.id !== node.id).map((other) => ({ label: other.data.label ?? '', description: other.data.description ?? '' }));
        context = { origin: node.position, existing, mode: 'node', grouping: 'none', expandedNodeId: node.id };
        suggestion = await generateCanvas(nodeExpansionText(node, others), 'node', existing, signal);
        asked = { mode: 'node', node };
      }
      if (signal.aborted) return;
      setPending({ suggestion, context, ask: asked, replaces });
    } catch (error) {
      if (!signal.aborted) failed(error);
    } finally {
      if (!signal.aborted) setBusy(false);
    }
  };

  /** The cards of a batch the writer changed are removed only when the writer says so. */
  const keptOf = async (previous: LastBrainstorm): Promise<Set<string>> => {
    const b = boardRef.current;
    const changed = changedBatchNodes(previous.batch, previous.snapshot, b.nodes(), b.edges());
    if (changed.size === 0) return changed;
    const tr = tRef.current;
    const removeToo = await confirm({
      title: tr('canvas.brainstormChangedTitle'),
      body: tr('canvas.brainstormChangedBody', { count: changed.size }),
      confirmLabel: tr('canvas.brainstormChangedRemove'),
      cancelLabel: tr('canvas.brainstormChangedKeep'),
      danger: true,
    });
    return removeToo ? new Set() : changed;
  };

  const takeOff = async (previous: LastBrainstorm, keep: ReadonlySet<string>) => {
    const b = boardRef.current;
    const removed = await removeBatch(previous.batch, b.writer, { nodes: b.nodes(), edges: b.edges() }, keep);
    b.removeFromBoard(removed.nodeIds, removed.edgeIds);
  };

  const openEditor = () => {
    const store = useAppStore.getState();
    const scenes = boardRef.current.scenes;
    const active = store.projects.activeSceneId;
    const scene = scenes.find((s) => s.id === active) ?? scenes[0];
    if (scene) store.projects.setActiveScene(scene.id);
    store.ui.setPage('editor');
  };

  const accept = async () => {
    const chosen = pending;
    if (!chosen || busyRef.current) return;
    setPending(null);
    // The batch being replaced may have been undone meanwhile.
    const replacing = chosen.replaces && chosen.replaces === lastRef.current ? chosen.replaces : null;
    const keep = replacing ? await keptOf(replacing) : null;
    if (live.current.signal.aborted) return;
    setBusy(true);
    try {
      const b = boardRef.current;
      const applied = await applySuggestion(chosen.suggestion, chosen.context, {
        projectId,
        canvasId,
        writer: b.writer,
        edgeType: b.edgeType,
        look: b.look,
        scenes: b.scenes,
        boardNodeIds: new Set(b.nodes().map((node) => node.id)),
      });
      b.addToBoard(applied.nodes, applied.edges);
      // The old batch goes only now that the new one is on the canvas.
      if (replacing && keep) await takeOff(replacing, keep);
      if (hasContent(applied.batch)) setLast({ batch: applied.batch, snapshot: applied.snapshot, ask: chosen.ask });
      else if (replacing) setLast(null);
      const tr = tRef.current;
      const skipped = applied.skippedEdges > 0 ? tr('canvas.brainstormEdgesSkipped', { count: applied.skippedEdges }) : '';
      toast({ tone: 'success', title: tr('canvas.brainstormAdded', { nodes: applied.nodes.length, edges: applied.edges.length }) + skipped });
      toast({ tone: 'success', title: tr('editor.canvasPreviewApplied'), action: { label: tr('editor.openEditor'), onClick: openEditor } });
    } catch (error) {
      failed(error);
    } finally {
      if (!live.current.signal.aborted) setBusy(false);
    }
  };

  const undo = async () => {
    const previous = lastRef.current;
    if (!previous || busyRef.current) return;
    const keep = await keptOf(previous);
    if (lastRef.current !== previous) return;
    await takeOff(previous, keep);
    setLast(null);
    toast({ tone: 'success', title: tRef.current('canvas.brainstormUndone') });
  };

  const start = async () => {
    if (busyRef.current) return;
    const { provider, apiKey, ollamaUrl } = useAppStore.getState().ai;
    const availability = await checkAvailability(builderClient(), {
      provider,
      hasApiKey: provider === 'Ollama' || isUsableKey(cleanApiKey(apiKey)),
      ollamaUrl: ollamaUrl || undefined,
    });
    if (live.current.signal.aborted) return;
    if (!availability.available) warnUnavailable(availability.reason ?? 'no-key');
    else setScopeOpen(true);
  };

  // The cards' button must stay the same function, or every card would draw again.
  const askRef = useRef(ask);
  askRef.current = ask;
  const suggestLinks = useCallback((nodeId: string) => {
    const node = boardRef.current.nodes().find((n) => n.id === nodeId);
    if (!node) return;
    void askRef.current(
      { mode: 'node', node: { id: node.id, type: node.type ?? 'idea', label: node.data.label ?? '', description: node.data.description ?? '', position: { ...node.position } } },
      null,
    );
  }, []);

  const controls: BrainstormControls = {
    busy,
    hasBatch: last !== null,
    start: () => void start(),
    // A node expansion is asked again for its node; a whole-canvas one with the dialog's values as they are now.
    regenerate: () => {
      const previous = lastRef.current;
      if (!previous) return;
      void ask(previous.ask.mode === 'node' ? previous.ask : { mode: 'canvas', request: requestFromScope(scopeRef.current) }, previous);
    },
    undo: () => void undo(),
  };

  const ui = (
    <>
      <BrainstormScopeModal
        open={scopeOpen}
        busy={busy}
        values={memory.scope}
        onChange={memory.setScope}
        onClose={() => setScopeOpen(false)}
        onGenerate={() => {
          setScopeOpen(false);
          void ask({ mode: 'canvas', request: requestFromScope(scopeRef.current) }, null);
        }}
      />
      <BrainstormPreviewModal
        suggestion={pending?.suggestion ?? null}
        strategy={memory.scope.groupBy}
        busy={busy}
        onCancel={() => setPending(null)}
        onRegenerate={() => {
          const current = pending;
          if (!current) return;
          setPending(null);
          void ask(current.ask, current.replaces);
        }}
        onAccept={() => void accept()}
      />
      <ConfirmModal {...modalProps} />
    </>
  );

  return { controls, suggestLinks, ui };
}
