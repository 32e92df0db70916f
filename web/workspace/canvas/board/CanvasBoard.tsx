// One open canvas: the board library's view of its nodes and edges, the
// toolbar and panels around it, and every change written through the
// canvas writer (records, and the canvas document while CRDT sync is on).
import {
  Background,
  BackgroundVariant,
  ConnectionMode,
  Controls,
  MiniMap,
  ReactFlow,
  useEdgesState,
  useNodesState,
  useReactFlow,
  type Connection,
  type EdgeMouseHandler,
  type NodeChangeset,
  type NodeMouseHandler,
  type NodeTypes,
} from '@xyflow/react';
import { useCallback, useEffect, useMemo, useRef, useState, type MouseEvent as ReactMouseEvent } from 'react';
import { resolveCloudProjectId } from '../../../account';
import { isCrdtSyncEnabled } from '../../../data/crdt';
import { DelayedSave } from '../../../data/delayedSave';
import { dbGetCodexEntries, dbGetScenesByProject, type CanvasNodeData, type LocalCanvas } from '../../../data/functions';
import { makeId } from '../../../data/ids';
import { useI18n } from '../../../i18n';
import { getAppliedTheme } from '../../../shell/theme';
import { useAppStore } from '../../../shell/store';
import { ConfirmModal, useConfirm } from '../../../ui/kit';
import { observeCanvasDoc } from '../crdt/canvasDoc';
import { buildSmartLayout, detectLayoutProfile, insertRerouteNodes, setLayoutProfile } from '../layout/layoutEngine';
import { canvasExportName, canvasJson, canvasXml } from '../model/exports';
import { closedArrow, edgeColour, edgeRecord, isRepeatedJoin, nodeRecord, styledEdge, toBoardEdge, toBoardNode, type BoardEdge, type BoardNode } from '../model/flow';
import { EDIT_ON_CREATE } from '../model/nodeMeta';
import { newNodeData, sceneOption, type CharacterOption, type NewNodeOptions, type SceneOption } from '../model/newNode';
import { defaultCanvasTheme, EDGE_TYPE_EVENT, lookDash, normaliseEdgeType, readEdgeType, type CanvasLook, type EdgeLineStyle } from '../model/styles';
import { BoardActionsContext, BoardListsContext, BrainstormBusyContext, EditingNodeContext, type BoardActions } from './boardContext';
import { CanvasExportModal } from './CanvasExportModal';
import { createCanvasWriter, type CanvasContent } from './canvasWriter';
import { CanvasToolbar, type BrainstormControls, type CanvasTool, type ExportKind, type ToolbarMenu } from './CanvasToolbar';
import { CustomNodeModal, type CustomNodeDraft } from './CustomNodeModal';
import { CanvasHint, EmptyBoard } from './EmptyBoard';
import { prepareCanvasImage } from './images';
import { NodeContextMenu } from './NodeContextMenu';
import { NodeStylePanel, type NodeStyle } from './NodeStylePanel';
import { CanvasNodeCard } from './nodes/CanvasNodeCard';
import { ImageNode } from './nodes/ImageNode';
import { RerouteNode } from './nodes/RerouteNode';
import { renderBoardPng, saveCanvasFile } from './saveFile';
import { SelectionPanel } from './SelectionPanel';

const NODE_TYPES: NodeTypes = {
  character: CanvasNodeCard,
  idea: CanvasNodeCard,
  scene: CanvasNodeCard,
  question: CanvasNodeCard,
  custom: CanvasNodeCard,
  reroute: RerouteNode,
  image: ImageNode,
};

export const POSITION_WRITE_DELAY_MS = 500;
export const EDGE_NOTE_DELAY_MS = 600;
/** Title keystrokes are stored after a pause, and at the latest this long after the first. */
const TITLE_SAVE_DELAY_MS = 400;
const TITLE_SAVE_MAX_WAIT_MS = 2000;
const IMAGE_SIZE = { width: 240, height: 180 };

/** Also gives the brainstorm what it needs of the board. */
export interface BoardHandle {
  nodes(): BoardNode[];
  edges(): BoardEdge[];
  centre(): { x: number; y: number };
  edgeType: string;
  look: CanvasLook;
  scenes: readonly SceneOption[];
  writer: ReturnType<typeof createCanvasWriter>;
  addToBoard(nodes: BoardNode[], edges: BoardEdge[]): void;
  removeFromBoard(nodeIds: readonly string[], edgeIds: readonly string[]): void;
}

export interface CanvasBoardProps {
  projectId: string;
  projectTitle: string;
  canvas: LocalCanvas;
  canvases: readonly LocalCanvas[];
  narrow: boolean;
  /** The brainstorm's toolbar controls and card action, when the AI is part of the program. */
  useBrainstorm?: (board: BoardHandle) => { controls: BrainstormControls; suggestLinks(nodeId: string): void; ui: React.ReactNode };
}

function isTextTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target.isContentEditable || ['INPUT', 'TEXTAREA', 'SELECT'].includes(target.tagName);
}

function canvasLook(): CanvasLook {
  return (getAppliedTheme()?.canvas as CanvasLook | undefined) ?? defaultCanvasTheme;
}

const STYLE_FIELDS = ['shape', 'borderStyle', 'borderColor'] as const;
function styleOf(data: CanvasNodeData): NodeStyle {
  return Object.fromEntries(STYLE_FIELDS.flatMap((field) => (data[field] !== undefined ? [[field, data[field]]] : []))) as NodeStyle;
}

export function CanvasBoard(props: CanvasBoardProps) {
  const { projectId, canvas, narrow } = props;
  const { t } = useI18n();
  const rf = useReactFlow<BoardNode, BoardEdge>();
  const crdt = useMemo(isCrdtSyncEnabled, []);
  const writer = useMemo(() => createCanvasWriter(projectId, canvas.id, crdt), [projectId, canvas.id, crdt]);
  const storeScenes = useAppStore((s) => s.projects.scenes);
  const cloudProjectId = useAppStore((s) => s.sync.projectSyncStates[projectId]?.cloudProjectId ?? null);
  const pushToast = useAppStore((s) => s.ui.pushToast);
  const { confirm, modalProps } = useConfirm();

  const [nodes, setNodes, onNodesChangeBase] = useNodesState<BoardNode>([]);
  const [edges, setEdges, onEdgesChange] = useEdgesState<BoardEdge>([]);
  const [loaded, setLoaded] = useState(false);
  const [characters, setCharacters] = useState<CharacterOption[]>([]);
  const [scenes, setScenes] = useState<SceneOption[]>([]);
  const [tool, setTool] = useState<CanvasTool>('select');
  const [openMenu, setOpenMenu] = useState<ToolbarMenu | null>(null);
  const [edgeType, setEdgeType] = useState(readEdgeType);
  const [editingId, setEditingId] = useState<string | null>(null);
  const [focusNodeId, setFocusNodeId] = useState<string | null>(null);
  const [copiedStyle, setCopiedStyle] = useState<NodeStyle | null>(null);
  const [menu, setMenu] = useState<{ nodeId: string; x: number; y: number } | null>(null);
  const [customOpen, setCustomOpen] = useState(false);
  const [pngName, setPngName] = useState<string | null>(null);
  const rememberedStyles = useRef(new Map<string, NodeStyle>());
  const boardRef = useRef<HTMLDivElement | null>(null);
  const look = useMemo(canvasLook, []);

  // The latest nodes and edges for callbacks, with data written since the last render.
  const nodesRef = useRef<BoardNode[]>(nodes);
  const edgesRef = useRef<BoardEdge[]>(edges);
  const freshData = useRef(new Map<string, CanvasNodeData>());
  nodesRef.current = nodes;
  edgesRef.current = edges;
  freshData.current.clear();
  const nodeById = useCallback((id: string): BoardNode | undefined => {
    const node = nodesRef.current.find((n) => n.id === id);
    const data = freshData.current.get(id);
    return node && data ? { ...node, data } : node;
  }, []);

  const record = useCallback((node: BoardNode) => nodeRecord(node, projectId, canvas.id), [projectId, canvas.id]);
  const saveNode = useCallback((id: string) => {
    const node = nodeById(id);
    if (node) void writer.saveNode(record(node));
  }, [nodeById, record, writer]);

  // --- Loading, and again after every update of the document from elsewhere.
  const readCanvas = useCallback(async (): Promise<{ content: CanvasContent; characters: CharacterOption[]; scenes: SceneOption[] }> => {
    const [content, codex] = await Promise.all([writer.load(), dbGetCodexEntries(projectId)]);
    const sceneList = await dbGetScenesByProject(projectId);
    return {
      content,
      characters: codex.filter((entry) => entry.type === 'character').map((entry) => ({ id: entry.id, name: entry.name, description: entry.description })),
      scenes: sceneList.map(sceneOption),
    };
  }, [projectId, writer]);

  useEffect(() => {
    let live = true;
    void readCanvas().then(({ content, characters: people, scenes: list }) => {
      if (!live) return;
      setCharacters(people);
      setScenes(list);
      setNodes(content.nodes.map(toBoardNode));
      setEdges(content.edges.map((edge) => toBoardEdge(edge, readEdgeType(), look)));
      setLoaded(true);
    });
    return () => {
      live = false;
    };
  }, [look, readCanvas, setEdges, setNodes]);

  useEffect(() => {
    if (!crdt) return;
    let live = true;
    const stop = observeCanvasDoc(projectId, cloudProjectId ?? resolveCloudProjectId(projectId), canvas.id, () => {
      void readCanvas().then(({ content, characters: people, scenes: list }) => {
        if (!live) return;
        const selected = new Set(nodesRef.current.filter((n) => n.selected).map((n) => n.id));
        setCharacters(people);
        setScenes(list);
        setNodes(content.nodes.map((n) => ({ ...toBoardNode(n), selected: selected.has(n.id) })));
        setEdges(content.edges.map((edge) => toBoardEdge(edge, edgeType, look)));
      });
    });
    return () => {
      live = false;
      stop();
    };
  }, [crdt, projectId, cloudProjectId, canvas.id, readCanvas, setNodes, setEdges, edgeType, look]);

  // --- Positions: gathered while nodes move, written 500 ms after the last move.
  const pendingPositions = useRef(new Map<string, { x: number; y: number }>());
  const positionTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const flushPositions = useCallback(() => {
    if (positionTimer.current) clearTimeout(positionTimer.current);
    positionTimer.current = null;
    const positions = [...pendingPositions.current].map(([id, position]) => ({ id, position }));
    pendingPositions.current.clear();
    void writer.savePositions(positions);
  }, [writer]);
  useEffect(() => {
    const onHide = () => {
      if (document.visibilityState === 'hidden') flushPositions();
    };
    document.addEventListener('visibilitychange', onHide);
    window.addEventListener('pagehide', flushPositions);
    return () => {
      document.removeEventListener('visibilitychange', onHide);
      window.removeEventListener('pagehide', flushPositions);
      flushPositions();
    };
  }, [flushPositions]);

  const onNodesChange = useCallback((changes: NodeChangeset<BoardNode>) => {
    let moved = false;
    for (const change of changes.getByType('position')) {
      if (!change.position) continue;
      const current = nodesRef.current.find((n) => n.id === change.id)?.position;
      if (current && current.x === change.position.x && current.y === change.position.y) continue;
      pendingPositions.current.set(change.id, { x: change.position.x, y: change.position.y });
      moved = true;
    }
    if (moved) {
      if (positionTimer.current) clearTimeout(positionTimer.current);
      positionTimer.current = setTimeout(flushPositions, POSITION_WRITE_DELAY_MS);
    }
    onNodesChangeBase(changes);
  }, [flushPositions, onNodesChangeBase]);

  // --- Node data.
  const titleSaves = useRef(new Map<string, DelayedSave>());
  useEffect(() => () => titleSaves.current.forEach((save) => save.flush()), []);
  const updateNodeData = useCallback((id: string, patch: Partial<CanvasNodeData>) => {
    const node = nodeById(id);
    if (!node) return;
    const data = { ...node.data, ...patch } as CanvasNodeData;
    for (const [key, value] of Object.entries(patch)) if (value === undefined) delete data[key];
    freshData.current.set(id, data);
    setNodes((list) => list.map((n) => (n.id === id ? { ...n, data } : n)));
    let save = titleSaves.current.get(id);
    if (!save) {
      save = new DelayedSave({ delayMs: TITLE_SAVE_DELAY_MS, maxWaitMs: TITLE_SAVE_MAX_WAIT_MS, run: () => saveNode(id) });
      titleSaves.current.set(id, save);
    }
    save.changed();
  }, [nodeById, saveNode, setNodes]);
  const commitNode = useCallback((id: string) => {
    const save = titleSaves.current.get(id);
    if (save?.pending) save.flush();
    else saveNode(id);
  }, [saveNode]);

  const centre = useCallback(() => {
    const box = boardRef.current?.getBoundingClientRect();
    if (!box || !box.width) return { x: 0, y: 0 };
    return rf.screenToFlowPosition({ x: box.left + box.width / 2, y: box.top + box.height / 2 });
  }, [rf]);

  const selectOnly = useCallback((id: string | null) => {
    setNodes((list) => list.map((n) => (n.selected === (n.id === id) ? n : { ...n, selected: n.id === id })));
    setEdges((list) => list.map((e) => (e.selected ? { ...e, selected: false } : e)));
    setFocusNodeId(id);
  }, [setEdges, setNodes]);

  const addNode = useCallback((type: string, options: NewNodeOptions = {}, position?: { x: number; y: number }) => {
    const data = { ...newNodeData(type, options, { characters, scenes, t }), ...rememberedStyles.current.get(type) };
    const node: BoardNode = { id: makeId('node'), type, position: position ?? centre(), data, selected: true };
    setNodes((list) => [...list.map((n) => (n.selected ? { ...n, selected: false } : n)), node]);
    setEdges((list) => list.map((e) => (e.selected ? { ...e, selected: false } : e)));
    setFocusNodeId(node.id);
    if (EDIT_ON_CREATE.has(type)) setEditingId(node.id);
    setTool('select');
    void writer.saveNode(record(node));
  }, [centre, characters, record, scenes, setEdges, setNodes, t, writer]);

  const addImage = useCallback(async (file: File) => {
    const prepared = await prepareCanvasImage(file);
    if (!prepared.ok) {
      pushToast({ tone: 'error', title: t(prepared.reason === 'too-large' ? 'canvas.imageTooLarge' : 'canvas.imageUnreadable') });
      return;
    }
    const position = centre();
    const node: BoardNode = {
      id: makeId('node'),
      type: 'image',
      position,
      data: { label: '', description: '', imageUrl: prepared.dataUrl, ...IMAGE_SIZE },
      ...IMAGE_SIZE,
      zIndex: -1,
      selected: true,
    };
    setNodes((list) => [...list.map((n) => (n.selected ? { ...n, selected: false } : n)), node]);
    setFocusNodeId(node.id);
    void writer.saveNode(record(node));
  }, [centre, pushToast, record, setNodes, t, writer]);

  // --- Deleting: the Delete and Backspace keys and the buttons all ask first.
  const removeNodesFromBoard = useCallback((nodeIds: readonly string[], edgeIds: readonly string[] = []) => {
    const gone = new Set(nodeIds);
    const goneEdges = new Set(edgeIds);
    for (const id of nodeIds) {
      pendingPositions.current.delete(id);
      titleSaves.current.get(id)?.cancel();
      titleSaves.current.delete(id);
    }
    setNodes((list) => list.filter((n) => !gone.has(n.id)));
    setEdges((list) => list.filter((e) => !goneEdges.has(e.id) && !gone.has(e.source) && !gone.has(e.target)));
    setFocusNodeId((id) => (id && gone.has(id) ? null : id));
  }, [setEdges, setNodes]);

  const askDeleteNode = useCallback(async (id: string) => {
    const node = nodeById(id);
    if (!node) return;
    const label = node.data.label?.trim();
    const yes = await confirm({ title: label ? t('canvas.deleteNodeTitle', { label }) : t('canvas.deleteThisNode'), danger: true, confirmLabel: t('common.delete') });
    if (!yes) return;
    removeNodesFromBoard([id]);
    void writer.deleteNode(id);
  }, [confirm, nodeById, removeNodesFromBoard, t, writer]);

  const askDeleteEdge = useCallback(async (id: string) => {
    const yes = await confirm({ title: t('canvas.deleteConnectionConfirm'), danger: true, confirmLabel: t('canvas.edgeDelete') });
    if (!yes) return;
    edgeSaves.current.get(id)?.cancel();
    setEdges((list) => list.filter((e) => e.id !== id));
    void writer.deleteEdge(id);
  }, [confirm, setEdges, t, writer]);

  const selectedEdge = edges.find((e) => e.selected) ?? null;
  const selectedNodes = nodes.filter((n) => n.selected);
  const selectedNode = selectedNodes.find((n) => n.id === focusNodeId) ?? selectedNodes[0] ?? null;

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Delete' && event.key !== 'Backspace') return;
      if (isTextTarget(event.target) || document.querySelector('.qs-modal-backdrop')) return;
      // Only the shown board answers: a hidden page keeps its listeners.
      if (!boardRef.current || boardRef.current.offsetParent === null) return;
      if (selectedEdge) void askDeleteEdge(selectedEdge.id);
      else if (selectedNode) void askDeleteNode(selectedNode.id);
      else return;
      event.preventDefault();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [askDeleteEdge, askDeleteNode, selectedEdge, selectedNode]);

  // --- Edges.
  const onConnect = useCallback((join: Connection) => {
    // The board refuses a second edge between the same two handles; it is not stored either.
    if (isRepeatedJoin(edgesRef.current, join)) return;
    const edge = styledEdge(
      {
        id: makeId('edge'),
        source: join.source,
        target: join.target,
        ...(join.sourceHandle ? { sourceHandle: join.sourceHandle } : {}),
        ...(join.targetHandle ? { targetHandle: join.targetHandle } : {}),
        type: edgeType,
      },
      'solid',
      undefined,
      true,
      look,
    );
    setEdges((list) => [...list, edge]);
    void writer.saveEdge(edgeRecord(edge, projectId, canvas.id));
  }, [canvas.id, edgeType, look, projectId, setEdges, writer]);

  const edgeSaves = useRef(new Map<string, DelayedSave>());
  useEffect(() => () => edgeSaves.current.forEach((save) => save.flush()), []);
  const saveEdgeNow = useCallback((id: string) => {
    const edge = edgesRef.current.find((e) => e.id === id);
    if (edge) void writer.saveEdge(edgeRecord(edge, projectId, canvas.id));
  }, [canvas.id, projectId, writer]);
  const changeEdge = useCallback((id: string, change: (edge: BoardEdge) => BoardEdge, delayMs = 0) => {
    const edge = edgesRef.current.find((e) => e.id === id);
    if (!edge) return;
    const next = change(edge);
    edgesRef.current = edgesRef.current.map((e) => (e.id === id ? next : e));
    setEdges((list) => list.map((e) => (e.id === id ? next : e)));
    let save = edgeSaves.current.get(id);
    if (!save) {
      save = new DelayedSave({ delayMs: EDGE_NOTE_DELAY_MS, run: () => saveEdgeNow(id) });
      edgeSaves.current.set(id, save);
    }
    if (delayMs > 0) save.changed();
    else {
      save.cancel();
      saveEdgeNow(id);
    }
  }, [saveEdgeNow, setEdges]);
  const restyle = (edge: BoardEdge, lineStyle: EdgeLineStyle, colour: string | undefined, arrow: boolean): BoardEdge =>
    styledEdge(edge, lineStyle, colour, arrow, look);

  useEffect(() => {
    const onType = (event: Event) => {
      const next = normaliseEdgeType((event as CustomEvent).detail);
      setEdgeType(next);
      setEdges((list) => list.map((e) => ({ ...e, type: next })));
    };
    window.addEventListener(EDGE_TYPE_EVENT, onType);
    return () => window.removeEventListener(EDGE_TYPE_EVENT, onType);
  }, [setEdges]);

  // --- Styles of nodes.
  const applyStyle = useCallback((ids: readonly string[], style: NodeStyle) => {
    for (const id of ids) {
      const node = nodeById(id);
      if (!node) continue;
      updateNodeData(id, { ...style });
      commitNode(id);
      if (node.type) rememberedStyles.current.set(node.type, { ...rememberedStyles.current.get(node.type), ...style });
    }
  }, [commitNode, nodeById, updateNodeData]);

  // --- Selecting and pressing.
  const onNodeClick: NodeMouseHandler<BoardNode> = useCallback((_event, node) => {
    setFocusNodeId(node.id);
    setEdges((list) => list.map((e) => (e.selected ? { ...e, selected: false } : e)));
    setTool('select');
  }, [setEdges]);
  const onNodeDoubleClick: NodeMouseHandler<BoardNode> = useCallback((event, node) => {
    if (node.type !== 'scene' || !node.data.sceneId || (event.target as HTMLElement).closest('.canvas-node__title, .nodrag')) return;
    const store = useAppStore.getState();
    store.projects.setActiveScene(node.data.sceneId);
    store.ui.setPage('editor');
  }, []);
  const onEdgeClick: EdgeMouseHandler<BoardEdge> = useCallback((_event, edge) => {
    setNodes((list) => list.map((n) => (n.selected ? { ...n, selected: false } : n)));
    setEdges((list) => list.map((e) => (e.id === edge.id ? { ...e, selected: !edge.selected } : e.selected ? { ...e, selected: false } : e)));
  }, [setEdges, setNodes]);
  const onPaneClick = useCallback((event: ReactMouseEvent) => {
    setEdges((list) => list.map((e) => (e.selected ? { ...e, selected: false } : e)));
    if (tool === 'select') {
      setNodes((list) => list.map((n) => (n.selected ? { ...n, selected: false } : n)));
      return;
    }
    addNode('reroute', {}, rf.screenToFlowPosition({ x: event.clientX, y: event.clientY }));
  }, [addNode, rf, setEdges, setNodes, tool]);
  const onNodeContextMenu: NodeMouseHandler<BoardNode> = useCallback((event, node) => {
    event.preventDefault();
    selectOnly(node.id);
    setMenu({ nodeId: node.id, x: event.clientX, y: event.clientY });
  }, [selectOnly]);

  const moveToCanvas = useCallback(async (nodeId: string, toCanvasId: string) => {
    removeNodesFromBoard([nodeId]);
    await writer.moveNodes([nodeId], toCanvasId);
  }, [removeNodesFromBoard, writer]);

  // --- Auto-layout.
  const autoLayout = useCallback(() => {
    const before = nodesRef.current;
    if (before.length === 0) return;
    setLayoutProfile(detectLayoutProfile());
    const oldEdges = edgesRef.current;
    const laid = buildSmartLayout(before, oldEdges, storeScenes.map((s) => ({ id: s.id, act: s.act })), 'auto');
    const routed = insertRerouteNodes(laid, oldEdges);
    const known = new Set(before.map((n) => n.id));
    const oldIds = new Set(oldEdges.map((e) => e.id));
    const newEdges = routed.edges.map((edge) => (edge.data ? edge : styledEdge({ ...edge, type: edgeType }, 'solid', undefined, true, look)));
    const newIds = new Set(newEdges.map((e) => e.id));
    pendingPositions.current.clear();
    setNodes(routed.nodes);
    setEdges(newEdges);
    void writer.applyLayout({
      positions: routed.nodes.filter((n) => known.has(n.id)).map((n) => ({ id: n.id, position: n.position })),
      newNodes: routed.nodes.filter((n) => !known.has(n.id)).map(record),
      removedEdgeIds: oldEdges.filter((e) => !newIds.has(e.id)).map((e) => e.id),
      newEdges: newEdges.filter((e) => !oldIds.has(e.id)).map((e) => edgeRecord(e, projectId, canvas.id)),
    });
    setTimeout(() => void rf.fitView({ padding: 0.22, duration: 400 }), 50);
  }, [canvas.id, edgeType, look, projectId, record, rf, setEdges, setNodes, storeScenes, writer]);

  // --- Export.
  const exportAs = useCallback((kind: ExportKind) => {
    const name = canvasExportName(props.projectTitle);
    if (kind === 'png') {
      setPngName(`${name}.png`);
      return;
    }
    const records = nodesRef.current.map(record);
    const edgeRecords = edgesRef.current.map((e) => edgeRecord(e, projectId, canvas.id));
    const saved = kind === 'json'
      ? saveCanvasFile(canvasJson(records, edgeRecords), `${name}.json`, { mimeType: 'application/json' })
      : saveCanvasFile(canvasXml(records, edgeRecords), `${name}.xml`, { mimeType: 'application/xml' });
    saved.catch((error: unknown) =>
      pushToast({ tone: 'error', title: t('canvas.exportFailed'), description: error instanceof Error ? error.message : undefined }),
    );
  }, [canvas.id, projectId, props.projectTitle, pushToast, record, t]);
  const exportPng = useCallback(async () => {
    const name = pngName;
    setPngName(null);
    const element = boardRef.current;
    if (!name || !element) return;
    try {
      await saveCanvasFile(await renderBoardPng(element), name, { mimeType: 'image/png' });
    } catch (error) {
      pushToast({ tone: 'error', title: t('canvas.exportFailed'), description: error instanceof Error ? error.message : undefined });
    }
  }, [pngName, pushToast, t]);

  // --- What the brainstorm needs of the board.
  const boardHandle = useMemo<BoardHandle>(() => ({
    nodes: () => nodesRef.current,
    edges: () => edgesRef.current,
    centre,
    edgeType,
    look,
    scenes,
    writer,
    addToBoard: (added, addedEdges) => {
      setNodes((list) => [...list, ...added]);
      setEdges((list) => [...list, ...addedEdges]);
    },
    removeFromBoard: removeNodesFromBoard,
  }), [centre, edgeType, look, removeNodesFromBoard, scenes, setEdges, setNodes, writer]);
  const brainstorm = props.useBrainstorm?.(boardHandle) ?? null;
  const suggestLinks = brainstorm?.suggestLinks;

  const actions = useMemo<BoardActions>(() => ({
    updateNodeData,
    commitNode,
    setEditing: setEditingId,
    canSuggest: suggestLinks !== undefined,
    suggestLinks: (id) => suggestLinks?.(id),
    resized: (id, size) => {
      updateNodeData(id, { width: Math.round(size.width), height: Math.round(size.height) });
      commitNode(id);
    },
  }), [commitNode, suggestLinks, updateNodeData]);
  const lists = useMemo(() => ({ characters, scenes }), [characters, scenes]);

  const dash = lookDash(look);
  const defaultEdgeOptions = useMemo(() => ({
    type: edgeType,
    style: { stroke: look.edge.color, strokeWidth: look.edge.width, ...(dash ? { strokeDasharray: dash } : {}) },
    markerEnd: closedArrow(look.edge.color),
  }), [dash, edgeType, look]);
  const gridVariant = look.grid.variant === 'lines' ? BackgroundVariant.Lines : look.grid.variant === 'cross' ? BackgroundVariant.Cross : BackgroundVariant.Dots;
  const menuNode = menu ? nodes.find((n) => n.id === menu.nodeId) : undefined;
  const edgeView = selectedEdge
    ? {
        label: typeof selectedEdge.label === 'string' ? selectedEdge.label : '',
        lineStyle: selectedEdge.data?.lineStyle ?? 'solid',
        colour: edgeColour(selectedEdge),
        arrow: selectedEdge.markerEnd !== undefined,
      }
    : null;

  return (
    <BoardActionsContext.Provider value={actions}>
      <BoardListsContext.Provider value={lists}>
        <EditingNodeContext.Provider value={editingId}>
          <BrainstormBusyContext.Provider value={brainstorm?.controls.busy ?? false}>
            <CanvasToolbar
              hasProject
              narrow={narrow}
              tool={tool}
              openMenu={openMenu}
              characters={characters}
              scenes={scenes}
              brainstorm={brainstorm?.controls ?? null}
              setOpenMenu={setOpenMenu}
              setTool={setTool}
              addNode={(type, options) => addNode(type, options)}
              openCustomNode={() => setCustomOpen(true)}
              addImage={(file) => void addImage(file)}
              autoLayout={autoLayout}
              exportAs={exportAs}
            />
            <div className="canvas-board reactflow-wrapper" ref={boardRef} data-canvas-id={canvas.id} data-ready={loaded ? 'true' : undefined}>
              {loaded && (
                <ReactFlow<BoardNode, BoardEdge>
                  nodes={nodes}
                  edges={edges}
                  nodeTypes={NODE_TYPES}
                  onNodesChange={onNodesChange}
                  onEdgesChange={onEdgesChange}
                  onConnect={onConnect}
                  onNodeClick={onNodeClick}
                  onNodeDoubleClick={onNodeDoubleClick}
                  onEdgeClick={onEdgeClick}
                  onPaneClick={onPaneClick}
                  onNodeContextMenu={onNodeContextMenu}
                  connectionMode={ConnectionMode.Loose}
                  defaultEdgeOptions={defaultEdgeOptions}
                  deleteKeyCode={null}
                  panOnScroll={false}
                  zoomOnPinch
                  zoomOnDoubleClick={!narrow}
                  onlyRenderVisibleElements
                  fitView
                  fitViewOptions={{ padding: 0.2 }}
                  proOptions={{ hideAttribution: true }}
                >
                  <Background color={look.grid.color} gap={look.grid.gap} variant={gridVariant} size={1} />
                  {!narrow && <Controls showInteractive={false} />}
                  {!narrow && <MiniMap className="canvas-minimap" nodeBorderRadius={6} maskColor="var(--qs-canvas-minimap-mask)" />}
                </ReactFlow>
              )}
              {loaded && nodes.length === 0 && (
                <EmptyBoard
                  onRelationships={() => {
                    addNode('character', {}, { x: -160, y: -80 });
                    addNode('character', {}, { x: 160, y: -80 });
                    addNode('scene', {}, { x: 0, y: 100 });
                  }}
                  onStoryBeats={() => {
                    for (const x of [-260, 0, 260]) addNode('scene', {}, { x, y: 0 });
                  }}
                />
              )}
              {!(selectedNode && !selectedEdge) && <CanvasHint />}
              {narrow && nodes.length > 0 && (
                <div className="canvas-mobile-fit">
                  <span>
                    {nodes.length}
                    {nodes.length === 1 ? t('canvas.nodeCountOne') : t('canvas.nodeCountMany')}
                  </span>
                  <button type="button" title={t('canvas.fitViewTitle')} onClick={() => void rf.fitView({ padding: 0.18 })}>
                    {t('canvas.fitViewBtn')}
                  </button>
                </div>
              )}
              {brainstorm?.controls.busy && <div className="canvas-busy">{t('canvas.generating')}</div>}
            </div>
            {selectedNode && !selectedEdge && (
              <NodeStylePanel
                current={styleOf(selectedNode.data)}
                selectedCount={selectedNodes.length}
                apply={(style) => applyStyle([selectedNode.id], style)}
                applyToSelected={() => applyStyle(selectedNodes.map((n) => n.id), styleOf(selectedNode.data))}
              />
            )}
            <SelectionPanel
              edge={edgeView}
              hasNode={selectedNode !== null}
              deleteNode={() => selectedNode && void askDeleteNode(selectedNode.id)}
              setNote={(note) => selectedEdge && changeEdge(selectedEdge.id, (e) => ({ ...e, label: note || undefined }), EDGE_NOTE_DELAY_MS)}
              setLineStyle={(style) => selectedEdge && edgeView && changeEdge(selectedEdge.id, (e) => restyle(e, style, edgeView.colour, edgeView.arrow))}
              setColour={(colour) => selectedEdge && edgeView && changeEdge(selectedEdge.id, (e) => restyle(e, edgeView.lineStyle, colour, edgeView.arrow))}
              toggleArrow={() => selectedEdge && edgeView && changeEdge(selectedEdge.id, (e) => restyle(e, edgeView.lineStyle, edgeView.colour, !edgeView.arrow))}
              removeEdge={() => selectedEdge && void askDeleteEdge(selectedEdge.id)}
            />
            {menu && menuNode && (
              <NodeContextMenu
                x={menu.x}
                y={menu.y}
                canPaste={copiedStyle !== null}
                otherCanvases={props.canvases.filter((c) => c.id !== canvas.id)}
                copyStyle={() => setCopiedStyle(styleOf(menuNode.data))}
                pasteStyle={() => copiedStyle && applyStyle([menuNode.id], copiedStyle)}
                moveTo={(id) => void moveToCanvas(menuNode.id, id)}
                close={() => setMenu(null)}
              />
            )}
            <CustomNodeModal
              open={customOpen}
              onClose={() => setCustomOpen(false)}
              onCreate={(draft: CustomNodeDraft) => {
                setCustomOpen(false);
                addNode('custom', { label: draft.label, color: draft.color, customFields: draft.customFields });
              }}
            />
            <CanvasExportModal fileName={pngName} onClose={() => setPngName(null)} onExport={() => void exportPng()} />
            <ConfirmModal {...modalProps} />
            {brainstorm?.ui}
          </BrainstormBusyContext.Provider>
        </EditingNodeContext.Provider>
      </BoardListsContext.Provider>
    </BoardActionsContext.Provider>
  );
}
