// The drop zone and file picker for a theme file.
import { useRef, useState, type DragEvent } from 'react';
import { useI18n } from '../../../i18n';
import { Button } from '../../../ui/kit';
import { importTheme } from './themeCommands';

export function ThemeImport() {
  const { t } = useI18n();
  const [over, setOver] = useState(false);
  const picker = useRef<HTMLInputElement | null>(null);
  const take = (file: File | undefined) => {
    if (file) void importTheme(t, file);
  };
  const onDrop = (event: DragEvent<HTMLDivElement>) => {
    event.preventDefault();
    setOver(false);
    take(event.dataTransfer.files?.[0]);
  };
  return (
    <div className="settings-theme-import">
      <h4>{t('settings.themesImportTitle')}</h4>
      <div
        className={`settings-dropzone${over ? ' is-dragover' : ''}`}
        onDragOver={(e) => {
          e.preventDefault();
          setOver(true);
        }}
        onDragLeave={() => setOver(false)}
        onDrop={onDrop}
      >
        <p>{t('settings.themesImportHint')}</p>
        <Button size="sm" variant="secondary" onClick={() => picker.current?.click()}>
          {t('settings.themesImportPick')}
        </Button>
        <input
          ref={picker}
          type="file"
          hidden
          accept=".json,.qstheme.json,application/json"
          aria-label={t('settings.themesImportFile')}
          onChange={(e) => {
            take(e.target.files?.[0]);
            e.target.value = '';
          }}
        />
      </div>
    </div>
  );
}
