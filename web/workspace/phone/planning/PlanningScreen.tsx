// The phone planning screen: the scene list, the status board and the timeline.
import '../screens.css';
import { useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import type { LocalScene } from '../../../data/functions/types';
import { Card, Eyebrow, Fab, ScreenHeader, ScrollArea } from '../../../shell/phone/blocks';
import type { PhoneScreenProps } from '../../../shell/phone/screenProps';
import { useAppStore } from '../../../shell/store';
import { BottomSheet, Chip, Tabs } from '../../../ui/kit';
import { chapterGroups, sceneStatus, STATUSES, STATUS_LOOK, type SceneStatus } from '../model/scenes';
import * as structure from '../editor/structureActions';
import { useMobileText } from '../useMobileText';
import { useProjectStructure } from '../useProjectStructure';
import { TimelineView } from './TimelineView';

type View = 'list' | 'board' | 'timeline';
const DRAG_START = 6;

export default function PlanningScreen({ go, toast }: PhoneScreenProps) {
  const m = useMobileText();
  useProjectStructure();
  const project = useAppStore((s) => s.projects.projects.find((p) => p.id === s.projects.activeProjectId));
  const chapters = useAppStore((s) => s.projects.chapters);
  const scenes = useAppStore((s) => s.projects.scenes);
  const [view, setView] = useState<View>('timeline');
  const [sheet, setSheet] = useState<string | null>(null);
  const groups = chapterGroups(chapters, scenes);

  const addScene = async (status: SceneStatus) => {
    const first = groups[0];
    if (!first) return toast(m('planAddChapterFirst'));
    await structure.addScene(first.id, m('planUntitledScene'), status);
    toast(m('planSceneAdded'));
  };

  return (
    <>
      <ScreenHeader eyebrow={project?.title} title={m('planningTitle')} onBack={() => go('more')} backLabel={m('back')} />
      <div style={{ padding: '0 16px 10px' }}>
        <Tabs items={[{ key: 'list', label: m('planList') }, { key: 'board', label: m('planBoard') }, { key: 'timeline', label: m('planTimeline') }]} value={view} onChange={(k) => setView(k as View)} />
      </div>
      {view === 'list' ? (
        <ScrollArea>
          {groups.length === 0 ? <p className="qs-mob-empty">{m('planNoChapters')}</p> : null}
          {groups.map((g) => (
            <section key={g.id} style={{ marginBottom: 16 }}>
              <Eyebrow style={{ marginBottom: 8 }}>{`${g.title} · ${m('planScenes', { count: g.scenes.length })}`}</Eyebrow>
              {g.scenes.map((s) => <SceneCard key={s.id} scene={s} onOpen={() => setSheet(s.id)} />)}
            </section>
          ))}
        </ScrollArea>
      ) : null}
      {view === 'board' ? <Board scenes={scenes} onOpen={setSheet} onAdd={(s) => void addScene(s)} toast={toast} /> : null}
      {view === 'timeline' && project ? <TimelineView projectId={project.id} scenes={scenes} toast={toast} /> : null}
      {view !== 'timeline' ? <Fab onClick={() => void addScene('idea')} ariaLabel={m('planUntitledScene')} /> : null}
      <PlanSceneSheet scene={scenes.find((s) => s.id === sheet) ?? null} onClose={() => setSheet(null)} toast={toast} onWrite={(id) => { useAppStore.getState().projects.setActiveScene(id); go('editor'); }} />
    </>
  );
}

function SceneCard({ scene, onOpen }: { scene: LocalScene; onOpen: () => void }) {
  const look = STATUS_LOOK[sceneStatus(scene.status)];
  return (
    <Card pad={12} onClick={onOpen} style={{ marginBottom: 8 }}>
      <div className="qs-mob-hub-row">
        <span className="qs-mob-stripe" style={{ background: look.color }} />
        <div style={{ flex: 1, minWidth: 0 }}>
          <strong className="qs-mob-ellipsis">{scene.title}</strong>
          {scene.synopsis ? <div className="qs-mob-muted qs-mob-ellipsis">{scene.synopsis}</div> : null}
        </div>
        <span className="qs-mob-badge" style={{ color: look.color, background: look.tint }}>{look.label}</span>
      </div>
    </Card>
  );
}

function Board({ scenes, onOpen, onAdd, toast }: { scenes: LocalScene[]; onOpen: (id: string) => void; onAdd: (s: SceneStatus) => void; toast: (t: string) => void }) {
  const m = useMobileText();
  const drag = useRef<{ id: string; x: number; y: number; moved: boolean } | null>(null);
  const [ghost, setGhost] = useState<{ id: string; x: number; y: number } | null>(null);
  const [over, setOver] = useState<SceneStatus | null>(null);
  const columnAt = (x: number, y: number) => (document.elementFromPoint(x, y)?.closest('[data-status]') as HTMLElement | null)?.dataset.status as SceneStatus | undefined;
  const down = (e: ReactPointerEvent, id: string) => {
    drag.current = { id, x: e.clientX, y: e.clientY, moved: false };
  };
  const move = (e: ReactPointerEvent) => {
    const d = drag.current;
    if (!d) return;
    if (!d.moved && Math.hypot(e.clientX - d.x, e.clientY - d.y) < DRAG_START) return;
    d.moved = true;
    setGhost({ id: d.id, x: e.clientX, y: e.clientY });
    setOver(columnAt(e.clientX, e.clientY) ?? null);
  };
  const up = (e: ReactPointerEvent) => {
    const d = drag.current;
    drag.current = null;
    setGhost(null);
    setOver(null);
    if (!d) return;
    if (!d.moved) return onOpen(d.id);
    const target = columnAt(e.clientX, e.clientY);
    const scene = scenes.find((s) => s.id === d.id);
    if (target && scene && sceneStatus(scene.status) !== target) void structure.setSceneStatus(d.id, target).then(() => toast(m('planStatusUpdated')));
  };
  const dragged = scenes.find((s) => s.id === ghost?.id);
  return (
    <div className="qs-mob-pl-board qs-hscroll" onPointerMove={move} onPointerUp={up} onTouchStart={(e) => e.stopPropagation()} onTouchEnd={(e) => e.stopPropagation()}>
      {STATUSES.map((status) => {
        const look = STATUS_LOOK[status];
        const own = scenes.filter((s) => sceneStatus(s.status) === status);
        return (
          <div key={status} className="qs-mob-pl-column" data-status={status} style={{ outline: over === status ? `2px solid ${look.color}` : undefined }}>
            <div className="qs-mob-hub-row"><span className="qs-mob-dot" style={{ background: look.color }} /><strong>{look.label}</strong><span className="qs-mob-muted">{own.length}</span></div>
            {own.map((s) => (
              <div key={s.id} className="qs-mob-pl-card" data-scene-id={s.id} style={{ borderLeftColor: look.color }} onPointerDown={(e) => down(e, s.id)}>
                <strong>{s.title}</strong>
                {s.synopsis ? <div className="qs-mob-muted">{s.synopsis}</div> : null}
                <div className="qs-mob-muted">{`${s.pov || '—'} · ${s.wordCount}w`}</div>
              </div>
            ))}
            <button type="button" className="qs-mob-ed-add qs-press" onClick={() => onAdd(status)}>{`+ ${m('planAdd')}`}</button>
          </div>
        );
      })}
      {ghost && dragged ? <div className="qs-mob-pl-card qs-mob-pl-ghost" style={{ left: ghost.x - 60, top: ghost.y - 20 }}>{dragged.title}</div> : null}
      <p className="qs-mob-muted qs-mob-pl-hint">swipe ↔ · hold to drag</p>
    </div>
  );
}

function PlanSceneSheet({ scene, onClose, toast, onWrite }: { scene: LocalScene | null; onClose: () => void; toast: (t: string) => void; onWrite: (id: string) => void }) {
  const m = useMobileText();
  if (!scene) return null;
  const status = sceneStatus(scene.status);
  return (
    <BottomSheet open onClose={onClose} maxH={0.6} title={scene.title}>
      <span className="qs-mob-badge" style={{ color: STATUS_LOOK[status].color, background: STATUS_LOOK[status].tint }}>{STATUS_LOOK[status].label}</span>
      <p style={{ margin: '10px 0' }}>{scene.synopsis || m('planNoSummary')}</p>
      <div className="qs-mob-sheet-label">{m('planChangeStatus')}</div>
      <div className="qs-mob-chips">
        {STATUSES.map((s) => <Chip key={s} active={s === status} c={STATUS_LOOK[s].color} onClick={() => void structure.setSceneStatus(scene.id, s).then(() => toast(m('planStatusUpdated')))}>{STATUS_LOOK[s].label}</Chip>)}
      </div>
      <p className="qs-mob-muted" style={{ margin: '10px 0' }}>{`${scene.pov || '—'} · ${scene.wordCount}w`}</p>
      <button type="button" className="qs-mob-ed-add qs-press" onClick={() => onWrite(scene.id)}>{m('planWriteScene')}</button>
    </BottomSheet>
  );
}
