import { useEffect, useRef } from 'react';
import { useI18n } from '../../../i18n';
import { Button, Modal } from '../../../ui/kit';

export function CanvasExportModal({ fileName, onClose, onExport }: { fileName: string | null; onClose(): void; onExport(): void }) {
  const { t } = useI18n();
  const cancelRef = useRef<HTMLButtonElement | null>(null);
  useEffect(() => {
    if (fileName !== null) requestAnimationFrame(() => cancelRef.current?.focus());
  }, [fileName]);
  return (
    <Modal isOpen={fileName !== null} onClose={onClose} title={t('canvas.exportTitle')} className="canvas-export-modal">
      <Modal.Body>
        <p>
          {t('canvas.exportFilename')}: <code>{fileName}</code>
        </p>
      </Modal.Body>
      <Modal.Footer>
        <Button ref={cancelRef} variant="ghost" onClick={onClose}>
          {t('common.cancel')}
        </Button>
        <Button variant="primary" onClick={onExport}>
          {t('canvas.exportConfirm')}
        </Button>
      </Modal.Footer>
    </Modal>
  );
}
