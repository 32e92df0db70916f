// The phone canvas: a board to pan and zoom, nodes to tap, drag, link and
// rename, and a quick AI brainstorm.
import '../screens.css';
import { useCallback, useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { dbDeleteCanvasEdge, dbDeleteCanvasNode, dbUpdateCanvasNodePosition, dbUpsertCanvasEdge } from '../../../data/functions';
import type { LocalCanvasEdge, LocalCanvasNode } from '../../../data/functions/types';
import { BigButton, ChromeButton, Fab, ScreenHeader } from '../../../shell/phone/blocks';
import type { PhoneScreenProps } from '../../../shell/phone/screenProps';
import { useAppStore } from '../../../shell/store';
import { BottomSheet, Icon } from '../../../ui/kit';
import { aiReady } from '../editor/aiReady';
import { boardPoint, clampScale, fitView, KIND_LOOK, linked, nodeKind, NODE_KINDS, NODE_WIDTH, pinchView, type Point, type View } from '../model/canvasBoard';
import { useMobileText } from '../useMobileText';
import { addNode, brainstormIdeas, connectNodes, loadBoard, openCanvas, renameNode } from './canvasActions';

const DRAG_START = 8;
const TAP_GUARD_MS = 350;

export default function CanvasScreen({ go, toast }: PhoneScreenProps) {
  const m = useMobileText();
  const projectId = useAppStore((s) => s.projects.activeProjectId);
  const project = useAppStore((s) => s.projects.projects.find((p) => p.id === s.projects.activeProjectId));
  const [canvasId, setCanvasId] = useState<string | null>(null);
  const [nodes, setNodes] = useState<LocalCanvasNode[]>([]);
  const [edges, setEdges] = useState<LocalCanvasEdge[]>([]);
  const [view, setView] = useState<View>({ x: 0, y: 0, scale: 1 });
  // The view as last asked for; the screen draws it once per animation frame.
  const viewRef = useRef<View>(view);
  const viewFrame = useRef(0);
  const changeView = useCallback((next: View | ((v: View) => View)) => {
    viewRef.current = typeof next === 'function' ? next(viewRef.current) : next;
    if (!viewFrame.current) {
      viewFrame.current = requestAnimationFrame(() => {
        viewFrame.current = 0;
        setView(viewRef.current);
      });
    }
  }, []);
  useEffect(() => () => cancelAnimationFrame(viewFrame.current), []);
  const fingers = useRef(new Map<number, Point>());
  const pinch = useRef<{ start: View; from: [Point, Point] } | null>(null);
  const [fitted, setFitted] = useState(false);
  const [nodeSheet, setNodeSheet] = useState<string | null>(null);
  const [edgeSheet, setEdgeSheet] = useState<string | null>(null);
  const [connectFrom, setConnectFrom] = useState<string | null>(null);
  const [adding, setAdding] = useState(false);
  const [thinking, setThinking] = useState(false);
  const boardRef = useRef<HTMLDivElement>(null);
  const gesture = useRef<{ kind: 'pan' | 'node'; id?: string; startX: number; startY: number; origin: { x: number; y: number }; moved: boolean } | null>(null);
  const lastTap = useRef(0);

  const reload = useCallback(async () => {
    if (!projectId || !canvasId) return;
    try {
      const board = await loadBoard(projectId, canvasId);
      setNodes(board.nodes);
      setEdges(board.edges);
    } catch {
      setNodes([]);
      setEdges([]);
    }
  }, [projectId, canvasId]);

  useEffect(() => {
    setCanvasId(null);
    setFitted(false);
    if (!projectId) return;
    let live = true;
    openCanvas(projectId).then((id) => live && setCanvasId(id), () => live && setCanvasId(null));
    return () => {
      live = false;
    };
  }, [projectId]);
  useEffect(() => void reload(), [reload]);
  useEffect(() => {
    if (fitted || !canvasId || nodes.length === 0) return;
    const box = boardRef.current?.getBoundingClientRect();
    changeView(fitView(nodes, box?.width ?? window.innerWidth, box?.height ?? window.innerHeight));
    setFitted(true);
  }, [fitted, canvasId, nodes, changeView]);

  const here = (px: number, py: number) => boardPoint(view, px, py);

  /** A finger's point on the board, in view coordinates. */
  const inView = (e: ReactPointerEvent): Point => {
    const box = boardRef.current?.getBoundingClientRect();
    return { x: e.clientX - (box?.left ?? 0), y: e.clientY - (box?.top ?? 0) };
  };
  const twoFingers = (): [Point, Point] => {
    const [a, b] = [...fingers.current.values()];
    return [a, b];
  };
  const storeDrag = (g: NonNullable<typeof gesture.current>) => {
    if (g.kind !== 'node' || !g.id || !g.moved) return;
    const moved = nodes.find((n) => n.id === g.id);
    if (moved) void dbUpdateCanvasNodePosition(moved.id, moved.position).then(() => toast(m('nodeMoved')));
  };

  const onPointerDown = (e: ReactPointerEvent, node?: LocalCanvasNode) => {
    e.stopPropagation();
    fingers.current.set(e.pointerId, inView(e));
    (e.currentTarget as Element).setPointerCapture?.(e.pointerId);
    if (fingers.current.size === 2) {
      // A second finger turns whatever the first was doing into a pinch; a node dragged so far stays where it is.
      if (gesture.current) storeDrag(gesture.current);
      gesture.current = null;
      pinch.current = { start: viewRef.current, from: twoFingers() };
      return;
    }
    if (fingers.current.size > 2 || pinch.current) return;
    gesture.current = node
      ? { kind: 'node', id: node.id, startX: e.clientX, startY: e.clientY, origin: { ...node.position }, moved: false }
      : { kind: 'pan', startX: e.clientX, startY: e.clientY, origin: { x: viewRef.current.x, y: viewRef.current.y }, moved: false };
  };
  const onPointerMove = (e: ReactPointerEvent) => {
    if (fingers.current.has(e.pointerId)) fingers.current.set(e.pointerId, inView(e));
    const p = pinch.current;
    if (p) {
      if (fingers.current.size >= 2) changeView(pinchView(p.start, p.from, twoFingers()));
      return;
    }
    const g = gesture.current;
    if (!g) return;
    const dx = e.clientX - g.startX;
    const dy = e.clientY - g.startY;
    if (!g.moved && Math.hypot(dx, dy) < DRAG_START) return;
    g.moved = true;
    if (g.kind === 'pan') changeView((v) => ({ ...v, x: g.origin.x + dx, y: g.origin.y + dy }));
    else setNodes((list) => list.map((n) => (n.id === g.id ? { ...n, position: { x: Math.round(g.origin.x + dx / view.scale), y: Math.round(g.origin.y + dy / view.scale) } } : n)));
  };
  const onPointerUp = (e: ReactPointerEvent) => {
    fingers.current.delete(e.pointerId);
    if (pinch.current) {
      // The pinch ends with its first lifted finger; the other pans nothing until it is lifted too.
      if (fingers.current.size === 0) pinch.current = null;
      lastTap.current = Date.now();
      return;
    }
    const g = gesture.current;
    gesture.current = null;
    if (!g) return;
    const now = Date.now();
    if (g.moved) {
      lastTap.current = now;
      storeDrag(g);
      return;
    }
    if (g.kind !== 'node' || !g.id || now - lastTap.current < TAP_GUARD_MS) return;
    lastTap.current = now;
    tapNode(g.id);
  };

  const tapNode = (id: string) => {
    if (!connectFrom) return setNodeSheet(id);
    const from = connectFrom;
    setConnectFrom(null);
    if (from === id || !projectId || !canvasId) return;
    if (linked(edges, from, id)) return toast(m('alreadyConnected'));
    void connectNodes(projectId, canvasId, from, id).then(reload).then(() => toast(m('connected')));
  };

  const add = async (kind: (typeof NODE_KINDS)[number]) => {
    setAdding(false);
    if (!projectId || !canvasId) return toast(m('planCreateNovelFirst'));
    await addNode(projectId, canvasId, kind, here(160, 220));
    await reload();
    toast(`${KIND_LOOK[kind].label} added`);
  };

  const brainstorm = async () => {
    if (thinking) return;
    if (!projectId || !canvasId || !project) return toast(m('planCreateNovelFirst'));
    if (!aiReady(useAppStore.getState().ai)) return toast(m('noAiProvider'));
    setThinking(true);
    try {
      const added = await brainstormIdeas(projectId, canvasId, project.title, here(60, 120));
      await reload();
      toast(m('addedIdeas', { count: added.length }));
    } catch (error) {
      toast(m('brainstormFailed', { message: error instanceof Error ? error.message : String(error) }));
    } finally {
      setThinking(false);
    }
  };

  const node = nodes.find((n) => n.id === nodeSheet) ?? null;
  const edge = edges.find((e) => e.id === edgeSheet) ?? null;
  const centre = (n: LocalCanvasNode) => ({ x: n.position.x + (n.data.width ?? NODE_WIDTH) / 2, y: n.position.y + 22 });

  return (
    <div className="qs-mob-cv">
      <ScreenHeader
        eyebrow={m('storyCanvas')}
        title={project?.title ?? ''}
        onBack={() => go('dashboard')}
        backLabel={m('back')}
        right={<ChromeButton icon={thinking ? 'refresh' : 'spark'} accent spin={thinking} aria-label={m('aiBrainstorm')} onClick={() => void brainstorm()} />}
      />
      <button type="button" className="qs-mob-cv-switcher" onClick={() => go('dashboard')}>← Canvases</button>
      {connectFrom ? (
        <div className="qs-mob-cv-banner" role="status">
          {m('tapToConnect')}
          <button type="button" aria-label={m('cancel')} onClick={() => setConnectFrom(null)}><Icon name="close" size={14} c="var(--qs-text)" /></button>
        </div>
      ) : null}
      <div ref={boardRef} className="qs-mob-cv-board" data-testid="mobile-canvas-board" onPointerDown={(e) => onPointerDown(e)} onPointerMove={onPointerMove} onPointerUp={onPointerUp} onPointerCancel={onPointerUp} onTouchStart={(e) => e.stopPropagation()} onTouchEnd={(e) => e.stopPropagation()}>
        <div className="qs-mob-cv-plane" style={{ transform: `translate(${view.x}px, ${view.y}px) scale(${view.scale})` }}>
          <svg className="qs-mob-cv-links" width="1" height="1" overflow="visible">
            {edges.map((e) => {
              const a = nodes.find((n) => n.id === e.source);
              const b = nodes.find((n) => n.id === e.target);
              if (!a || !b) return null;
              const p = centre(a);
              const q = centre(b);
              const midY = (p.y + q.y) / 2;
              const d = `M ${p.x} ${p.y} C ${p.x} ${midY}, ${q.x} ${midY}, ${q.x} ${q.y}`;
              return (
                <g key={e.id} onPointerDown={(ev) => ev.stopPropagation()} onClick={() => setEdgeSheet(e.id)}>
                  <path d={d} stroke="transparent" strokeWidth={16} fill="none" />
                  <path d={d} stroke="var(--qs-segtab-active-strong)" strokeWidth={1.5} fill="none" />
                  {e.label ? <text x={(p.x + q.x) / 2} y={midY} fontSize={10} fill="var(--qs-gold2)">{e.label}</text> : null}
                </g>
              );
            })}
          </svg>
          {nodes.map((n) => {
            const kind = nodeKind(n.type);
            const look = KIND_LOOK[kind];
            return (
              <div key={n.id} className={`qs-mob-cv-node${kind === 'idea' ? ' is-idea' : ''}`} data-node-id={n.id} style={{ left: n.position.x, top: n.position.y, width: n.data.width ?? NODE_WIDTH }} onPointerDown={(e) => onPointerDown(e, n)}>
                <div className="qs-mob-cv-node-kind"><Icon name={look.icon} size={12} c={n.data.color ?? look.color} /> {look.label}</div>
                <div>{n.data.label || m('nodeUntitled')}</div>
              </div>
            );
          })}
        </div>
        {nodes.length === 0 ? (
          <div className="qs-mob-empty qs-mob-cv-empty">
            <strong>{m('emptyCanvas')}</strong>
            <p>{m('emptyCanvasBody')}</p>
          </div>
        ) : null}
        <div className="qs-mob-cv-minimap" aria-hidden="true">
          {nodes.map((n) => <span key={n.id} style={{ left: n.position.x * 0.11 + 4, top: n.position.y * 0.1 + 4, background: n.data.color ?? KIND_LOOK[nodeKind(n.type)].color }} />)}
        </div>
        <div className="qs-mob-cv-zoom" onPointerDown={(e) => e.stopPropagation()}>
          <button type="button" aria-label={m('zoomIn')} onClick={() => changeView((v) => ({ ...v, scale: clampScale(v.scale + 0.2) }))}><Icon name="plus" size={18} c="var(--qs-text)" /></button>
          <button type="button" aria-label={m('zoomOut')} onClick={() => changeView((v) => ({ ...v, scale: clampScale(v.scale - 0.2) }))}><Icon name="minus" size={18} c="var(--qs-text)" /></button>
        </div>
      </div>
      <Fab bottom={24} ariaLabel={m('addToCanvas')} onClick={() => setAdding(true)} />
      <BottomSheet open={adding} onClose={() => setAdding(false)} title={m('addToCanvas')}>
        <div className="qs-mob-sheet-actions">
          {NODE_KINDS.map((kind) => <BigButton key={kind} full icon={KIND_LOOK[kind].icon} onClick={() => void add(kind)}>{KIND_LOOK[kind].label}</BigButton>)}
        </div>
      </BottomSheet>
      {node ? <NodeSheet node={node} onClose={() => setNodeSheet(null)} onConnect={() => { setConnectFrom(node.id); setNodeSheet(null); }} onRename={async (label) => { if (projectId) { await renameNode(projectId, node, label); await reload(); toast(m('nodeRenamed')); } }} onDelete={async () => { await dbDeleteCanvasNode(node.id); setNodeSheet(null); await reload(); toast(m('nodeDeleted')); }} /> : null}
      {edge ? <EdgeSheet edge={edge} onClose={() => setEdgeSheet(null)} onSave={async (label) => { if (projectId) { await dbUpsertCanvasEdge(projectId, { ...edge, label: label.trim() }); await reload(); toast(m('edgeCommentSaved')); } }} onRemove={async () => { await dbDeleteCanvasEdge(edge.id); setEdgeSheet(null); await reload(); toast(m('linkRemoved')); }} /> : null}
    </div>
  );
}

function NodeSheet({ node, onClose, onConnect, onRename, onDelete }: { node: LocalCanvasNode; onClose: () => void; onConnect: () => void; onRename: (label: string) => Promise<void>; onDelete: () => Promise<void> }) {
  const m = useMobileText();
  const [label, setLabel] = useState(node.data.label);
  const [confirm, setConfirm] = useState(false);
  const look = KIND_LOOK[nodeKind(node.type)];
  return (
    <BottomSheet open onClose={onClose} title={look.label}>
      <input className="qs-mob-input" aria-label={m('nodeUntitledNode')} value={label} placeholder={m('nodeUntitledNode')} onChange={(e) => setLabel(e.target.value)} onKeyDown={(e) => { if (e.key === 'Enter' && label !== node.data.label) void onRename(label); }} />
      <p className="qs-mob-muted" style={{ margin: '10px 0' }}>{m('connectHint')}</p>
      <div className="qs-mob-sheet-actions">
        <BigButton full icon="link" onClick={onConnect}>{m('connectBtn')}</BigButton>
        {confirm ? <BigButton full primary onClick={() => void onDelete()}>{m('codexDeleteConfirm')}</BigButton> : <BigButton full icon="close" onClick={() => setConfirm(true)}>{m('deleteBtn')}</BigButton>}
      </div>
    </BottomSheet>
  );
}

function EdgeSheet({ edge, onClose, onSave, onRemove }: { edge: LocalCanvasEdge; onClose: () => void; onSave: (label: string) => Promise<void>; onRemove: () => Promise<void> }) {
  const m = useMobileText();
  const [label, setLabel] = useState(edge.label);
  const [confirm, setConfirm] = useState(false);
  return (
    <BottomSheet open onClose={onClose} title={m('edgeSheetTitle')}>
      <div className="qs-mob-inline-form">
        <input className="qs-mob-input" value={label} placeholder={m('edgeCommentPlaceholder')} onChange={(e) => setLabel(e.target.value)} onKeyDown={(e) => e.key === 'Enter' && void onSave(label)} />
        <BigButton size="sm" onClick={() => void onSave(label)}>{m('codexSave')}</BigButton>
      </div>
      <div className="qs-mob-sheet-actions" style={{ marginTop: 14 }}>
        {confirm ? <BigButton full primary onClick={() => void onRemove()}>{m('deleteEdgeConfirm')}</BigButton> : <BigButton full icon="close" onClick={() => setConfirm(true)}>{m('edgeRemoveBtn')}</BigButton>}
      </div>
    </BottomSheet>
  );
}
