// The project's canvases as cards: open, rename, duplicate, delete, and a new one.
import { Copy } from 'lucide-react';
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { useI18n } from '../../../i18n';
import { Button, ConfirmModal, EmptyState, Modal, TextInput, useConfirm } from '../../../ui/kit';
import type { LocalCanvas } from '../../../data/functions';
import type { CanvasList } from './useCanvases';
import { CanvasThumbnail } from './CanvasThumbnail';

const NAME_CLICK_WAIT_MS = 250;

function activate(run: () => void) {
  return (event: KeyboardEvent) => {
    if (event.key !== 'Enter' && event.key !== ' ') return;
    event.preventDefault();
    event.stopPropagation();
    run();
  };
}

function PickerCard({ projectId, canvas, canvasList, askDelete }: { projectId: string; canvas: LocalCanvas; canvasList: CanvasList; askDelete(canvas: LocalCanvas): void }) {
  const { t } = useI18n();
  const [renaming, setRenaming] = useState<string | null>(null);
  // A click on the name waits for a possible second one, which renames instead of opening.
  const openTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => void (openTimer.current && clearTimeout(openTimer.current)), []);
  const finish = () => {
    const name = renaming?.trim() ?? '';
    setRenaming(null);
    if (name && name !== canvas.name) void canvasList.rename(canvas.id, name);
  };
  return (
    <div
      className="canvas-picker-card"
      role="button"
      tabIndex={0}
      data-canvas-id={canvas.id}
      onClick={() => renaming === null && canvasList.open(canvas.id)}
      onKeyDown={(event) => renaming === null && event.target === event.currentTarget && activate(() => canvasList.open(canvas.id))(event)}
    >
      <CanvasThumbnail projectId={projectId} canvasId={canvas.id} />
      <div className="canvas-picker-card__footer">
        {renaming !== null ? (
          <input
            className="canvas-picker-card__rename"
            value={renaming}
            autoFocus
            aria-label={t('canvas.switcherMenuRename')}
            onClick={(event) => event.stopPropagation()}
            onChange={(event) => setRenaming(event.target.value)}
            onBlur={finish}
            onKeyDown={(event) => {
              event.stopPropagation();
              if (event.key === 'Enter') finish();
              if (event.key === 'Escape') setRenaming(null);
            }}
          />
        ) : (
          <span
            className="canvas-picker-card__name"
            title={t('canvas.switcherMenuRename')}
            onClick={(event) => {
              event.stopPropagation();
              if (openTimer.current) clearTimeout(openTimer.current);
              openTimer.current = setTimeout(() => canvasList.open(canvas.id), NAME_CLICK_WAIT_MS);
            }}
            onDoubleClick={(event) => {
              event.stopPropagation();
              if (openTimer.current) clearTimeout(openTimer.current);
              setRenaming(canvas.name);
            }}
          >
            {canvas.name}
          </span>
        )}
        <span
          role="button"
          tabIndex={0}
          className="canvas-picker-card__action"
          aria-label={t('canvas.switcherMenuDuplicate')}
          title={t('canvas.switcherMenuDuplicate')}
          onClick={(event) => (event.stopPropagation(), void canvasList.duplicate(canvas.id))}
          onKeyDown={activate(() => void canvasList.duplicate(canvas.id))}
        >
          <Copy size={14} aria-hidden="true" />
        </span>
        <span
          role="button"
          tabIndex={0}
          className="canvas-picker-card__action canvas-picker-card__action--danger"
          aria-label={t('canvas.switcherMenuDelete')}
          title={t('canvas.switcherMenuDelete')}
          onClick={(event) => (event.stopPropagation(), askDelete(canvas))}
          onKeyDown={activate(() => askDelete(canvas))}
        >
          ×
        </span>
      </div>
    </div>
  );
}

export function CanvasPicker({ projectId, canvasList }: { projectId: string; canvasList: CanvasList }) {
  const { t } = useI18n();
  const { confirm, modalProps } = useConfirm();
  const [naming, setNaming] = useState(false);
  const [name, setName] = useState('');
  const startNew = () => {
    setName(t('canvas.newCanvasDefaultName'));
    setNaming(true);
  };
  const create = () => {
    const trimmed = name.trim();
    if (!trimmed) return;
    setNaming(false);
    setName('');
    void canvasList.create(trimmed);
  };
  const askDelete = async (canvas: LocalCanvas) => {
    const yes = await confirm({
      title: t('canvas.switcherDeleteTitle', { name: canvas.name }),
      body: t('canvas.switcherDeleteBody'),
      confirmLabel: t('canvas.switcherDeleteConfirm'),
      danger: true,
    });
    if (yes) await canvasList.remove(canvas.id);
  };

  return (
    <div className="canvas-picker-shell">
      {canvasList.canvases.length === 0 ? (
        <EmptyState title={t('canvas.pickerEmptyTitle')} body={t('canvas.pickerEmptyBody')} primaryCta={{ label: t('canvas.pickerCreateCta'), onClick: startNew }} />
      ) : (
        <>
          <div className="canvas-picker-head">
            <h2 className="canvas-picker-title">{t('canvas.pickerTitle')}</h2>
            <Button variant="primary" size="sm" onClick={startNew}>
              {t('canvas.switcherNewCanvas')}
            </Button>
          </div>
          <div className="canvas-picker-grid">
            {canvasList.canvases.map((canvas) => (
              <PickerCard key={canvas.id} projectId={projectId} canvas={canvas} canvasList={canvasList} askDelete={(c) => void askDelete(c)} />
            ))}
          </div>
        </>
      )}
      <Modal isOpen={naming} onClose={() => setNaming(false)} title={t('canvas.pickerNamePrompt')} className="canvas-name-modal">
        <Modal.Body>
          <TextInput
            value={name}
            autoFocus
            aria-label={t('canvas.pickerNamePrompt')}
            onChange={(event) => setName(event.target.value)}
            onKeyDown={(event) => event.key === 'Enter' && create()}
          />
        </Modal.Body>
        <Modal.Footer>
          <Button variant="ghost" onClick={() => setNaming(false)}>
            {t('common.cancel')}
          </Button>
          <Button variant="primary" disabled={!name.trim()} onClick={create}>
            {t('canvas.pickerCreateCta')}
          </Button>
        </Modal.Footer>
      </Modal>
      <ConfirmModal {...modalProps} />
    </div>
  );
}
