// The editor's Scenes tab: the manuscript by chapter, or the codex by tag.
import { useEffect, useState } from 'react';
import { dbGetCodexEntries } from '../../../data/functions';
import type { LocalCodexEntry, LocalScene } from '../../../data/functions/types';
import { Card, Eyebrow, useLongPress } from '../../../shell/phone/blocks';
import type { ScreenId } from '../../../shell/phone/tabs';
import { useAppStore } from '../../../shell/store';
import { BottomSheet, Icon, Tabs } from '../../../ui/kit';
import { codexRow, TAG_ORDER, type CodexRow } from '../model/codexRows';
import { chapterGroups, sceneStatus, STATUS_LOOK } from '../model/scenes';
import { useMobileText } from '../useMobileText';
import { ChapterSheet, SceneSheet } from './SceneSheets';

function SceneRow({ scene, onOpen, onLong }: { scene: LocalScene; onOpen: () => void; onLong: () => void }) {
  const long = useLongPress(onLong);
  const status = sceneStatus(scene.status);
  const look = STATUS_LOOK[status];
  return (
    <button
      type="button"
      className="qs-mob-ed-scene qs-press"
      data-scene-id={scene.id}
      {...long.handlers}
      onClick={() => {
        if (!long.consumeLong()) onOpen();
      }}
      onContextMenu={(e) => e.preventDefault()}
    >
      <span className="qs-mob-stripe" style={{ background: look.color }} />
      <span style={{ flex: 1, minWidth: 0 }}>
        <strong className="qs-mob-ellipsis">{scene.title}</strong>
        <span className="qs-mob-muted">{`${scene.wordCount > 0 ? `${scene.wordCount}w` : 'empty'}${scene.pov ? ` · ${scene.pov}` : ''}`}</span>
      </span>
      <span className="qs-mob-badge" style={{ color: look.color, background: look.tint }}>{look.label}</span>
    </button>
  );
}

export function ScenesTab({ go, toast, onWrite, onAddScene, onAddChapter }: { go: (s: ScreenId) => void; toast: (t: string) => void; onWrite: () => void; onAddScene: (chapterId: string) => void; onAddChapter: () => void }) {
  const m = useMobileText();
  const chapters = useAppStore((s) => s.projects.chapters);
  const scenes = useAppStore((s) => s.projects.scenes);
  const projectId = useAppStore((s) => s.projects.activeProjectId);
  const [mode, setMode] = useState<'manuscript' | 'codex'>('manuscript');
  const [sheetScene, setSheetScene] = useState<string | null>(null);
  const [sheetChapter, setSheetChapter] = useState<string | null>(null);
  const [entries, setEntries] = useState<LocalCodexEntry[]>([]);
  const [openEntry, setOpenEntry] = useState<CodexRow | null>(null);
  useEffect(() => {
    if (!projectId || mode !== 'codex') return;
    let live = true;
    dbGetCodexEntries(projectId).then((list) => live && setEntries(list), () => live && setEntries([]));
    return () => {
      live = false;
    };
  }, [projectId, mode]);
  const groups = chapterGroups(chapters, scenes);
  const rows = entries.map(codexRow);
  const chapter = groups.find((g) => g.id === sheetChapter) ?? null;

  return (
    <div className="qs-mob-ed-tab">
      <Tabs items={[{ key: 'manuscript', label: m('scenesManuscript') }, { key: 'codex', label: m('scenesCodex') }]} value={mode} onChange={(k) => setMode(k as typeof mode)} style={{ marginBottom: 14 }} />
      {mode === 'manuscript' ? (
        <>
          {groups.map((group) => (
            <section key={group.id} className="qs-mob-ed-chapter" data-chapter-id={group.id}>
              <div className="qs-mob-ed-chapter-head">
                <div style={{ flex: 1 }}>
                  <strong>{group.title}</strong>
                  <div className="qs-mob-muted">{`${group.scenes.length} · ${group.words}w`}</div>
                </div>
                <button type="button" className="qs-press qs-mob-icon-btn" aria-label={m('chapterMenu', { title: group.title })} onClick={() => setSheetChapter(group.id)}>
                  <Icon name="more" size={18} c="var(--qs-text-alt)" />
                </button>
              </div>
              {group.scenes.map((scene) => (
                <SceneRow
                  key={scene.id}
                  scene={scene}
                  onOpen={() => {
                    useAppStore.getState().projects.setActiveScene(scene.id);
                    onWrite();
                  }}
                  onLong={() => setSheetScene(scene.id)}
                />
              ))}
              <button type="button" className="qs-mob-ed-add qs-press" onClick={() => onAddScene(group.id)}>
                <Icon name="plus" size={15} c="var(--qs-gold2)" /> {m('editorAddScene')}
              </button>
            </section>
          ))}
          <button type="button" className="qs-mob-ed-add qs-press" data-testid="mobile-new-chapter" onClick={onAddChapter}>
            <Icon name="plus" size={15} c="var(--qs-gold2)" /> {m('editorNewChapter')}
          </button>
        </>
      ) : rows.length === 0 ? (
        <p className="qs-mob-empty">{m('editorNoCodexEntries')}</p>
      ) : (
        TAG_ORDER.map((tag) => {
          const own = rows.filter((r) => r.tag === tag);
          if (own.length === 0) return null;
          return (
            <section key={tag} style={{ marginBottom: 16 }}>
              <Eyebrow style={{ marginBottom: 8 }}>{`${tag} · ${own.length}`}</Eyebrow>
              {own.map((row) => (
                <Card key={row.id} pad={12} onClick={() => setOpenEntry(row)} style={{ marginBottom: 8 }}>
                  <span className="qs-mob-cx-initial" style={{ color: row.color }}>{row.initial}</span> <strong>{row.name}</strong>
                  <div className="qs-mob-muted">{row.role}</div>
                </Card>
              ))}
              <button type="button" className="qs-mob-ed-add qs-press" onClick={() => go('codex')}>
                <Icon name="plus" size={15} c="var(--qs-gold2)" /> {`${m('editorAddScene')} ${tag}`}
              </button>
            </section>
          );
        })
      )}
      <SceneSheet scene={scenes.find((s) => s.id === sheetScene) ?? null} onClose={() => setSheetScene(null)} toast={toast} />
      <ChapterSheet chapter={chapter} onClose={() => setSheetChapter(null)} toast={toast} onAddScene={onAddScene} />
      <BottomSheet open={openEntry !== null} onClose={() => setOpenEntry(null)} title={openEntry?.name}>
        {openEntry ? (
          <>
            <div className="qs-mob-muted">{`${openEntry.initial} · ${openEntry.tag}`}</div>
            <p>{openEntry.role}</p>
            {openEntry.fields.map(([key, value], i) => (
              <div key={key} className="qs-mob-field-row" style={{ background: i % 2 ? 'var(--qs-overlay-light)' : undefined }}>
                <span className="qs-mob-muted">{key}</span>
                <span>{value}</span>
              </div>
            ))}
            <div style={{ marginTop: 14 }}>
              <button type="button" className="qs-mob-ed-add qs-press" onClick={() => go('codex')}>{m('editorOpenInCodex')}</button>
            </div>
          </>
        ) : null}
      </BottomSheet>
    </div>
  );
}
