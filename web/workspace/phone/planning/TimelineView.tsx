// The phone timeline: threads with scene bars that move and resize by whole
// steps and never run over another bar of their thread.
import { useCallback, useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { dbGetTimeline, dbSetTimelinePlacement, dbUpsertTimelineRow } from '../../../data/functions';
import type { LocalScene, TimelineDomain } from '../../../data/functions/types';
import { makeId } from '../../../data/ids';
import { BigButton } from '../../../shell/phone/blocks';
import { BottomSheet, Icon } from '../../../ui/kit';
import { sceneStatus, STATUS_LOOK } from '../model/scenes';
import { GUTTER_PX, movedOffset, nextOffset, resizedSpan, ROW_PX, STEP_PX, THREAD_COLOURS, trackSteps } from '../model/timelineBars';
import { useMobileText } from '../useMobileText';

const GRIP_PX = 14;

export function TimelineView({ projectId, scenes, toast }: { projectId: string; scenes: LocalScene[]; toast: (t: string) => void }) {
  const m = useMobileText();
  const [timeline, setTimeline] = useState<TimelineDomain>({ rows: [], placements: [] });
  const [placingIn, setPlacingIn] = useState<string | null>(null);
  const [changed, setChanged] = useState(false);
  const [preview, setPreview] = useState<{ sceneId: string; offset: number; span: number } | null>(null);
  const drag = useRef<{ sceneId: string; mode: 'move' | 'resize'; startX: number; moved: boolean } | null>(null);

  const reload = useCallback(async () => {
    try {
      const t = await dbGetTimeline(projectId);
      setTimeline({ rows: [...t.rows].sort((a, b) => a.order - b.order), placements: t.placements });
    } catch {
      setTimeline({ rows: [], placements: [] });
    }
  }, [projectId]);
  useEffect(() => void reload(), [reload]);

  const placed = new Set(timeline.placements.map((p) => p.sceneId));
  const unplaced = scenes.filter((s) => !placed.has(s.id));
  const steps = trackSteps(timeline.placements);

  const addThread = async () => {
    const n = timeline.rows.length;
    await dbUpsertTimelineRow(projectId, { id: makeId('tlr'), projectId, name: `Thread ${n + 1}`, color: THREAD_COLOURS[n % THREAD_COLOURS.length], order: n });
    await reload();
  };
  const place = async (rowId: string, sceneId: string) => {
    const row = timeline.placements.filter((p) => p.rowId === rowId);
    await dbSetTimelinePlacement(projectId, { sceneId, rowId, offset: nextOffset(row), span: 3 });
    setPlacingIn(null);
    setChanged(true);
    await reload();
  };

  const result = (sceneId: string, dx: number, mode: 'move' | 'resize') => {
    const bar = timeline.placements.find((p) => p.sceneId === sceneId);
    if (!bar) return null;
    const row = timeline.placements.filter((p) => p.rowId === bar.rowId);
    const stepsMoved = Math.round(dx / STEP_PX);
    return mode === 'move' ? { ...bar, offset: movedOffset(row, bar, stepsMoved) } : { ...bar, span: resizedSpan(row, bar, stepsMoved) };
  };
  const down = (e: ReactPointerEvent, sceneId: string) => {
    e.stopPropagation();
    const box = (e.currentTarget as HTMLElement).getBoundingClientRect();
    drag.current = { sceneId, mode: e.clientX > box.right - GRIP_PX ? 'resize' : 'move', startX: e.clientX, moved: false };
    (e.currentTarget as Element).setPointerCapture?.(e.pointerId);
  };
  const move = (e: ReactPointerEvent) => {
    const d = drag.current;
    if (!d) return;
    if (Math.abs(e.clientX - d.startX) >= 4) d.moved = true;
    const next = result(d.sceneId, e.clientX - d.startX, d.mode);
    if (next) setPreview({ sceneId: next.sceneId, offset: next.offset, span: next.span });
  };
  const up = async (e: ReactPointerEvent) => {
    const d = drag.current;
    drag.current = null;
    setPreview(null);
    if (!d) return;
    if (!d.moved) return toast(scenes.find((s) => s.id === d.sceneId)?.title ?? '');
    const next = result(d.sceneId, e.clientX - d.startX, d.mode);
    if (!next) return;
    await dbSetTimelinePlacement(projectId, { sceneId: next.sceneId, rowId: next.rowId, offset: next.offset, span: next.span });
    setChanged(true);
    await reload();
    toast(d.mode === 'move' ? m('planSceneMoved') : m('planDurationChanged'));
  };

  return (
    <div className="qs-scroll" style={{ flex: 1, minHeight: 0, padding: '0 0 24px' }}>
      {timeline.rows.length === 0 ? <p className="qs-mob-empty">{m('planNoThreads')}</p> : null}
      <div className="qs-hscroll">
        <div className="qs-mob-pl-track" style={{ width: GUTTER_PX + steps * STEP_PX }} onPointerMove={move} onPointerUp={(e) => void up(e)}>
          <div className="qs-mob-pl-ticks" style={{ paddingLeft: GUTTER_PX }}>
            <span className="qs-mob-pl-gutter-head">THREAD</span>
            {Array.from({ length: Math.floor(steps / 4) }, (_, i) => <span key={i} style={{ left: GUTTER_PX + i * 4 * STEP_PX }}>{i * 4}</span>)}
          </div>
          {timeline.rows.map((row) => (
            <div key={row.id} className="qs-mob-pl-row" style={{ height: ROW_PX }} data-row-id={row.id}>
              <div className="qs-mob-pl-gutter" style={{ width: GUTTER_PX }}>
                <span style={{ color: row.color }}>{row.name}</span>
                {unplaced.length > 0 ? <button type="button" aria-label={m('planAddSceneToThread')} onClick={() => setPlacingIn(row.id)}><Icon name="plus" size={14} c="var(--qs-gold2)" /></button> : null}
              </div>
              {timeline.placements.filter((p) => p.rowId === row.id).map((p) => {
                const shown = preview?.sceneId === p.sceneId ? preview : p;
                const scene = scenes.find((s) => s.id === p.sceneId);
                const width = shown.span * STEP_PX;
                const look = STATUS_LOOK[sceneStatus(scene?.status)];
                return (
                  <div key={p.sceneId} className="qs-mob-pl-bar" data-scene-id={p.sceneId} data-offset={shown.offset} data-span={shown.span} style={{ left: GUTTER_PX + shown.offset * STEP_PX, width, borderLeftColor: row.color }} onPointerDown={(e) => down(e, p.sceneId)}>
                    {width >= 66 ? <span className="qs-mob-ellipsis">{scene?.title}</span> : <span className="qs-mob-dot" style={{ background: look.color }} />}
                    <span className="qs-mob-pl-grip" />
                  </div>
                );
              })}
            </div>
          ))}
        </div>
      </div>
      <p className="qs-mob-muted qs-mob-pl-hint">{changed ? m('planHintActive') : m('planHintInitial')}</p>
      <div style={{ padding: '0 18px' }}>
        <BigButton full icon="plus" onClick={() => void addThread()}>{m('planAddThread')}</BigButton>
      </div>
      <BottomSheet open={placingIn !== null} onClose={() => setPlacingIn(null)} title={m('planAddSceneToThread')}>
        {unplaced.length === 0 ? <p>{m('planAllPlaced')}</p> : unplaced.map((s) => (
          <button key={s.id} type="button" className="qs-mob-ed-add qs-press" onClick={() => placingIn && void place(placingIn, s.id)}>{s.title}</button>
        ))}
      </BottomSheet>
    </div>
  );
}
