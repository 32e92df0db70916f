// What an import would bring in, before anything is created.
import { useI18n } from '../../../i18n/I18nProvider';
import { Button, Modal } from '../../../ui/kit';
import { sceneCount, type ImportPreview } from '../import/importError';

export interface ImportPreviewDialogProps {
  preview: ImportPreview;
  importing: boolean;
  onImport: () => void;
  onClose: () => void;
}

export function ImportPreviewDialog({ preview, importing, onImport, onClose }: ImportPreviewDialogProps) {
  const { t } = useI18n();
  const rows: [string, string | number][] = [
    [t('io.title'), preview.title],
    [t('io.format'), preview.format],
    [t('io.chapters'), preview.chapters.length],
    [t('io.scenes'), sceneCount(preview)],
  ];
  return (
    <Modal isOpen onClose={importing ? () => {} : onClose} title={t('io.previewTitle')} className="qs-io-preview">
      <dl className="qs-io-preview-figures">
        {rows.map(([label, value]) => (
          <div key={label}>
            <dt>{label}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
      {preview.format === 'json-backup' && <p role="alert">{t('io.jsonWarning')}</p>}
      <div className="qs-io-actions">
        <Button onClick={onClose} disabled={importing}>
          {t('io.cancel')}
        </Button>
        <Button variant="primary" onClick={onImport} disabled={importing}>
          {importing ? t('io.importing') : t('io.import')}
        </Button>
      </div>
    </Modal>
  );
}
