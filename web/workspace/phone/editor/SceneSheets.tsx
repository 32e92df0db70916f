// The scene and chapter action sheets of the phone editor and planning.
import { useEffect, useState } from 'react';
import type { LocalScene } from '../../../data/functions/types';
import { BigButton } from '../../../shell/phone/blocks';
import { BottomSheet, Chip } from '../../../ui/kit';
import { STATUSES, STATUS_LOOK, sceneStatus } from '../model/scenes';
import { useMobileText } from '../useMobileText';
import * as structure from './structureActions';

function RenameField({ initial, onSave, saveLabel }: { initial: string; onSave: (text: string) => void; saveLabel: string }) {
  const [text, setText] = useState(initial);
  useEffect(() => setText(initial), [initial]);
  return (
    <div className="qs-mob-inline-form">
      <input className="qs-mob-input" value={text} onChange={(e) => setText(e.target.value)} onKeyDown={(e) => e.key === 'Enter' && onSave(text)} />
      <BigButton size="sm" onClick={() => onSave(text)}>{saveLabel}</BigButton>
    </div>
  );
}

export function SceneSheet({ scene, onClose, toast }: { scene: LocalScene | null; onClose: () => void; toast: (text: string) => void }) {
  const m = useMobileText();
  const [renaming, setRenaming] = useState(false);
  useEffect(() => setRenaming(false), [scene?.id]);
  if (!scene) return null;
  const status = sceneStatus(scene.status);
  return (
    <BottomSheet open onClose={onClose} title={scene.title}>
      {renaming ? (
        <RenameField initial={scene.title} saveLabel={m('editorSaveBtn')} onSave={(text) => void structure.renameScene(scene.id, text).then((done) => { if (done) { toast(m('editorSceneRenamed')); onClose(); } })} />
      ) : (
        <BigButton full icon="pen" onClick={() => setRenaming(true)}>{m('editorRenameScene')}</BigButton>
      )}
      <div className="qs-mob-sheet-label">{m('editorChangeStatus')}</div>
      <div className="qs-mob-chips">
        {STATUSES.map((s) => (
          <Chip key={s} active={s === status} c={STATUS_LOOK[s].color} onClick={() => void structure.setSceneStatus(scene.id, s).then(() => toast(m('editorStatusUpdated')))}>{STATUS_LOOK[s].label}</Chip>
        ))}
      </div>
      <div style={{ marginTop: 16 }}>
        <BigButton full icon="close" onClick={() => void structure.deleteScene(scene.id).then(() => { toast(m('editorSceneDeleted')); onClose(); })}>{m('editorDeleteScene')}</BigButton>
      </div>
    </BottomSheet>
  );
}

export function ChapterSheet({ chapter, onClose, toast, onAddScene }: { chapter: { id: string; title: string } | null; onClose: () => void; toast: (text: string) => void; onAddScene: (chapterId: string) => void }) {
  const m = useMobileText();
  const [renaming, setRenaming] = useState(false);
  useEffect(() => setRenaming(false), [chapter?.id]);
  if (!chapter) return null;
  return (
    <BottomSheet open onClose={onClose} title={chapter.title}>
      {renaming ? (
        <RenameField initial={chapter.title} saveLabel={m('editorSaveBtn')} onSave={(text) => void structure.renameChapter(chapter.id, text).then((done) => { if (done) { toast(m('editorChapterRenamed')); onClose(); } })} />
      ) : (
        <BigButton full icon="pen" onClick={() => setRenaming(true)}>{m('editorRenameChapter')}</BigButton>
      )}
      <div className="qs-mob-sheet-actions">
        <BigButton full icon="plus" onClick={() => { onAddScene(chapter.id); onClose(); }}>{m('editorAddScene2')}</BigButton>
        <BigButton full icon="close" onClick={() => void structure.deleteChapter(chapter.id).then(() => { toast(m('editorChapterDeleted')); onClose(); })}>{m('editorDeleteChapter')}</BigButton>
      </div>
    </BottomSheet>
  );
}
