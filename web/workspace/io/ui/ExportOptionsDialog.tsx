// Which chapters and scenes go into a manuscript export.
import { useState } from 'react';
import { useI18n } from '../../../i18n/I18nProvider';
import { Button, Modal } from '../../../ui/kit';
import { filterExportPayload, selectAll, type ExportPayload, type ExportSelection } from '../export/payload';

export interface ExportOptionsDialogProps {
  format: string;
  payload: ExportPayload;
  onExport: (filtered: ExportPayload) => void;
  onNoChapters: () => void;
  onClose: () => void;
}

export function ExportOptionsDialog({ format, payload, onExport, onNoChapters, onClose }: ExportOptionsDialogProps) {
  const { t } = useI18n();
  const fmt = format.toUpperCase();
  const [selection, setSelection] = useState<ExportSelection>(() => selectAll(payload));

  const setChapter = (ci: number, selected: boolean) =>
    setSelection((current) => ({
      ...current,
      [ci]: { selected, scenes: Object.fromEntries(payload.chapters[ci].scenes.map((_, si) => [String(si), selected])) },
    }));
  const setScene = (ci: number, si: number, chosen: boolean) =>
    setSelection((current) => ({ ...current, [ci]: { ...current[ci], scenes: { ...current[ci].scenes, [si]: chosen } } }));

  const submit = () => {
    const filtered = filterExportPayload(payload, selection);
    if (filtered.chapters.length === 0) onNoChapters();
    else onExport(filtered);
  };

  return (
    <Modal isOpen onClose={onClose} title={t('io.optionsTitle', { fmt })} className="qs-io-options">
      <p>{t('io.optionsHint')}</p>
      <div className="qs-io-options-list">
        {payload.chapters.map((chapter, ci) => {
          const choice = selection[ci];
          const allScenes = chapter.scenes.every((_, si) => choice.scenes[si] !== false);
          return (
            <fieldset key={ci} className="qs-io-chapter">
              <label>
                <input type="checkbox" checked={choice.selected} onChange={(e) => setChapter(ci, e.target.checked)} />
                {chapter.title} {t('io.sceneCount', { n: chapter.scenes.length })}
              </label>
              {choice.selected && (
                <div className="qs-io-scenes">
                  <label>
                    <input type="checkbox" checked={allScenes} onChange={(e) => setChapter(ci, e.target.checked)} />
                    {t('io.allScenes')}
                  </label>
                  {chapter.scenes.map((scene, si) => (
                    <label key={si}>
                      <input type="checkbox" checked={choice.scenes[si] !== false} onChange={(e) => setScene(ci, si, e.target.checked)} />
                      {scene.title}
                    </label>
                  ))}
                </div>
              )}
            </fieldset>
          );
        })}
      </div>
      <div className="qs-io-actions">
        <Button onClick={onClose}>{t('io.cancel')}</Button>
        <Button variant="primary" onClick={submit}>
          {t('io.exportFormat', { fmt })}
        </Button>
      </div>
    </Modal>
  );
}
