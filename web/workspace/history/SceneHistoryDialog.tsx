// The history dialog: the timeline of versions on the left, the selected
// version against the current text (or the version before it) on the right.
import { EditorContent, useEditor } from '@tiptap/react';
import StarterKit from '@tiptap/starter-kit';
import { useEffect, useMemo, useState, type KeyboardEvent } from 'react';
import { useI18n } from '../../i18n';
import { Button, ConfirmModal, Modal, useConfirm } from '../../ui/kit';
import { DiffDel, DiffIns } from '../editor/extensions/diffMarks';
import type { SceneDocument } from '../editor/core/sceneDocument';
import { documentDiff } from './model/documentDiff';
import type { SceneHistory } from './useSceneHistory';
import { versionDocument, type SceneVersion } from './versions';
import './history.css';

type Base = 'current' | 'previous';

function formatTime(at: number, locale: string): string {
  try {
    return new Intl.DateTimeFormat(locale, { dateStyle: 'medium', timeStyle: 'short' }).format(at);
  } catch {
    return new Date(at).toLocaleString();
  }
}

function DiffView({ doc }: { doc: SceneDocument }) {
  const editor = useEditor({ extensions: [StarterKit.configure({ undoRedo: false }), DiffIns, DiffDel], editable: false, content: doc });
  useEffect(() => {
    if (editor && !editor.isDestroyed) editor.commands.setContent(doc, { emitUpdate: false });
  }, [editor, doc]);
  return <EditorContent editor={editor} className="history-diff" />;
}

function TimelineItem(props: {
  version: SceneVersion;
  selected: boolean;
  locale: string;
  onSelect: () => void;
  onRename: (label: string) => void;
  onDelete: () => void;
}) {
  const { t } = useI18n();
  const { version } = props;
  const [editing, setEditing] = useState<string | null>(null);
  const time = formatTime(version.createdAt, props.locale);
  const commit = () => {
    if (editing !== null) props.onRename(editing.trim());
    setEditing(null);
  };
  const onKey = (event: KeyboardEvent<HTMLLIElement>) => {
    if (event.key === 'Enter' && event.target === event.currentTarget) props.onSelect();
  };
  return (
    <li className={`history-item${props.selected ? ' is-selected' : ''}`} tabIndex={0} aria-selected={props.selected} role="option" onClick={props.onSelect} onKeyDown={onKey}>
      {editing !== null ? (
        <input
          className="history-item__rename"
          autoFocus
          value={editing}
          aria-label={t('editor.historyNameVersion')}
          onClick={(e) => e.stopPropagation()}
          onChange={(e) => setEditing(e.target.value)}
          onBlur={commit}
          onKeyDown={(e) => {
            e.stopPropagation();
            if (e.key === 'Enter') commit();
            if (e.key === 'Escape') setEditing(null);
          }}
        />
      ) : (
        <span className="history-item__label">{version.label ?? time}</span>
      )}
      {version.label && editing === null && <span className="history-item__time">{time}</span>}
      <span className="history-item__words">
        {version.wordCount} {t('editor.historyWords')}
      </span>
      <span className="history-item__actions">
        <button type="button" aria-label={t('editor.historyNameVersion')} title={t('editor.historyNameVersion')} onClick={(e) => (e.stopPropagation(), setEditing(version.label ?? ''))}>
          ✏
        </button>
        <button type="button" aria-label={t('editor.historyDelete')} title={t('editor.historyDelete')} onClick={(e) => (e.stopPropagation(), props.onDelete())}>
          ×
        </button>
      </span>
    </li>
  );
}

export interface SceneHistoryDialogProps {
  history: SceneHistory;
  /** The editor's document when the dialog opened: the base of "vs. current". */
  currentDoc: SceneDocument | null;
}

export function SceneHistoryDialog({ history, currentDoc }: SceneHistoryDialogProps) {
  const { t, locale } = useI18n();
  const { confirm, modalProps } = useConfirm();
  const versions = history.activeSnapshots;
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [base, setBase] = useState<Base>('current');
  const selectedIndex = Math.max(0, versions.findIndex((v) => v.id === selectedId));
  const selected = versions[selectedIndex] ?? null;

  const merged = useMemo(() => {
    if (!selected) return null;
    const doc = versionDocument(selected);
    if (!doc) return null;
    const baseDoc = base === 'current' ? currentDoc : (() => {
      const older = versions[selectedIndex + 1];
      return older ? versionDocument(older) : null;
    })();
    // The oldest version against "previous" is shown as it is, without marks.
    return baseDoc ? documentDiff(baseDoc, doc).mergedDoc : documentDiff(doc, doc).mergedDoc;
  }, [selected, base, currentDoc, versions, selectedIndex]);

  const remove = async (version: SceneVersion) => {
    if (await confirm({ title: t('editor.historyDelete'), confirmLabel: t('editor.historyDelete'), danger: true })) await history.deleteSnapshot(version.id);
  };
  const restore = async () => {
    if (!selected) return;
    if (await confirm({ title: t('editor.historyRestore'), body: t('editor.historyRestoreConfirm'), confirmLabel: t('editor.historyRestore'), danger: false })) {
      await history.restoreSnapshot(selected);
    }
  };

  return (
    <Modal isOpen={history.historyOpen} onClose={() => history.setHistoryOpen(false)} title={t('editor.sceneHistory')} className="history-modal">
      <div className="history-body">
        {versions.length === 0 ? (
          <p className="history-empty">{t('editor.noSnapshots')}</p>
        ) : (
          <ul className="history-timeline" role="listbox" aria-label={t('editor.sceneHistory')}>
            {versions.map((version, index) => (
              <TimelineItem
                key={version.id}
                version={version}
                selected={index === selectedIndex}
                locale={locale}
                onSelect={() => setSelectedId(version.id)}
                onRename={(label) => void history.renameSnapshot(version.id, label)}
                onDelete={() => void remove(version)}
              />
            ))}
          </ul>
        )}
        <section className="history-compare">
          <div className="history-toggles" role="group">
            {(['current', 'previous'] as const).map((which) => (
              <button key={which} type="button" aria-pressed={base === which} className={base === which ? 'is-active' : ''} onClick={() => setBase(which)}>
                {t(which === 'current' ? 'editor.historyDiffFromCurrent' : 'editor.historyDiffPrevious')}
              </button>
            ))}
          </div>
          {merged ? <DiffView doc={merged as SceneDocument} /> : <p className="history-empty">{t('editor.noSnapshots')}</p>}
          <div className="history-legend">
            <ins className="diff-ins">{t('editor.diffLegendInserted')}</ins> <del className="diff-del">{t('editor.diffLegendDeleted')}</del>
          </div>
        </section>
      </div>
      <footer className="history-footer">
        <Button variant="secondary" onClick={() => void history.handleSaveNamedSnapshot()}>
          {'+ '}
          {t('editor.saveSnapshot')}
        </Button>
        <Button variant="primary" disabled={!selected} onClick={() => void restore()}>
          {t('editor.historyRestore')}
        </Button>
        <Button variant="ghost" onClick={() => history.setHistoryOpen(false)}>
          {t('common.close')}
        </Button>
      </footer>
      <ConfirmModal {...modalProps} />
    </Modal>
  );
}
