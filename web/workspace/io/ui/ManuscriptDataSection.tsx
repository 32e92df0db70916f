// The import and export buttons of the Settings page's data section.
import { useRef, useState } from 'react';
import { useI18n } from '../../../i18n/I18nProvider';
import logger from '../../../platform/logger';
import { downloadBlob, SaveFailedError, saveBlobWithDialog, saveTextWithDialog, type SaveOutcome } from '../../../platform/saveFile';
import { loadAppSettings } from '../../../shell/settings';
import { useAppStore } from '../../../shell/store';
import { Button, ConfirmModal, useConfirm } from '../../../ui/kit';
import { buildBetaReaderHtml } from '../export/betaReader';
import { buildDataExport, dataExportText } from '../export/dataExport';
import { buildExportPayload, type ExportPayload } from '../export/payload';
import { applyManuscriptImport } from '../import/applyImport';
import { ImportError, sceneCount, type ImportPreview } from '../import/importError';
import { applyJsonRestore, RestoreWouldEmptyError } from '../import/jsonRestore';
import { IMPORT_ACCEPT, parseImportFile } from '../import/parseImportFile';
import { buildManuscriptFile, MANUSCRIPT_FORMATS, type ManuscriptFormat } from '../manuscriptFile';
import { dataExportFileName } from '../naming';
import { ExportOptionsDialog } from './ExportOptionsDialog';
import { ImportPreviewDialog } from './ImportPreviewDialog';

const BUTTON_KEYS: Record<ManuscriptFormat, string> = {
  txt: 'io.exportTxt',
  docx: 'io.exportDocx',
  epub: 'io.exportEpub',
  pdf: 'io.exportPdf',
};

const RELOAD_DELAY_MS = 800;

const messageOf = (error: unknown, fallback: string) => (error instanceof Error && error.message ? error.message : fallback);

export function ManuscriptDataSection() {
  const { t } = useI18n();
  const pushToast = useAppStore((s) => s.ui.pushToast);
  const project = useAppStore((s) => s.projects.projects.find((p) => p.id === s.projects.activeProjectId) ?? null);
  const addProject = useAppStore((s) => s.projects.addProject);
  const userId = useAppStore((s) => s.auth.user?.id ?? 'local-user');
  const [running, setRunning] = useState<string | null>(null);
  const [progress, setProgress] = useState<number | null>(null);
  const [options, setOptions] = useState<{ format: ManuscriptFormat; payload: ExportPayload } | null>(null);
  const [preview, setPreview] = useState<ImportPreview | null>(null);
  const [importing, setImporting] = useState(false);
  const fileInput = useRef<HTMLInputElement>(null);
  const { confirm, modalProps } = useConfirm();

  /** Success only once the bytes are on disk or handed over; a cancelled dialog says nothing. */
  const reportSaved = (title: string, outcome: SaveOutcome) => {
    if (outcome.status === 'cancelled') return;
    const key = outcome.status === 'saved' ? 'io.savedAs' : 'io.downloaded';
    pushToast({ tone: 'success', title, description: t(key, { fileName: outcome.fileName }) });
  };
  const reportFailure = (title: string, error: unknown, retry?: { blob: Blob; fileName: string }) => {
    const message = messageOf(error, t('io.unknownError'));
    pushToast({
      tone: 'error',
      title,
      description: error instanceof SaveFailedError ? t('io.saveFailed', { message }) : message,
      action: error instanceof SaveFailedError && retry ? { label: t('io.downloadInstead'), onClick: () => downloadBlob(retry.blob, retry.fileName) } : undefined,
    });
  };

  const run = async (id: string, work: () => Promise<void>) => {
    if (running) return;
    setRunning(id);
    try {
      await work();
    } finally {
      setRunning(null);
      setProgress(null);
    }
  };

  const chooseFormat = (format: ManuscriptFormat) =>
    run(format, async () => {
      if (!project) return void pushToast({ tone: 'error', title: t('io.noProject') });
      try {
        setOptions({ format, payload: await buildExportPayload(project.id, project.title) });
      } catch (error) {
        logger.error(`${format} export failed: ${messageOf(error, 'Unknown error')}`, 'export');
        reportFailure(t('io.exportFailed'), error);
      }
    });

  const exportManuscript = (format: ManuscriptFormat, payload: ExportPayload) => {
    setOptions(null);
    void run(format, async () => {
      let file: { blob: Blob; fileName: string } | undefined;
      try {
        const author = (await loadAppSettings()).penName ?? '';
        setProgress(0);
        file = await buildManuscriptFile(format, payload, author, setProgress);
        reportSaved(t(BUTTON_KEYS[format]), await saveBlobWithDialog(file.blob, file.fileName, [format]));
      } catch (error) {
        logger.error(`${format} export failed: ${messageOf(error, 'Unknown error')}`, 'export');
        reportFailure(t('io.exportFailed'), error, file);
      }
    });
  };

  const exportBetaCopy = () =>
    run('beta', async () => {
      if (!project) return void pushToast({ tone: 'error', title: t('io.noProject') });
      let file: { blob: Blob; fileName: string } | undefined;
      try {
        const { html, filename } = await buildBetaReaderHtml(project.id, project.title, userId, 'mine');
        file = { blob: new Blob([html], { type: 'text/html;charset=utf-8' }), fileName: filename };
        reportSaved(t('io.betaReady'), await saveBlobWithDialog(file.blob, filename, ['html']));
      } catch (error) {
        reportFailure(t('io.betaFailed'), error, file);
      }
    });

  const exportAllData = () =>
    run('all', async () => {
      const now = new Date();
      const text = dataExportText(buildDataExport(now));
      const fileName = dataExportFileName(now);
      try {
        reportSaved(t('io.exportAll'), await saveTextWithDialog(text, fileName, ['json'], { mimeType: 'application/json' }));
      } catch (error) {
        reportFailure(t('io.exportFailed'), error, { blob: new Blob([text], { type: 'application/json' }), fileName });
      }
    });

  const readImport = async (file: File | undefined) => {
    if (fileInput.current) fileInput.current.value = '';
    if (!file) return;
    try {
      setPreview(await parseImportFile(file));
    } catch (error) {
      pushToast({ tone: 'error', title: t('io.importFailed'), description: error instanceof ImportError ? error.message : t('io.importFailed') });
    }
  };

  const restoreJson = async (raw: unknown) => {
    try {
      await applyJsonRestore(raw);
    } catch (error) {
      if (!(error instanceof RestoreWouldEmptyError)) throw error;
      const agreed = await confirm({
        title: t('io.emptyTitle'),
        body: t('io.emptyBody', { domains: error.domains.join(', ') }),
        confirmLabel: t('io.emptyConfirm'),
        danger: true,
      });
      if (!agreed) return false;
      await applyJsonRestore(raw, { confirmEmptying: true });
    }
    pushToast({ tone: 'success', title: t('io.backupImported'), description: t('io.reloading') });
    setTimeout(() => window.location.reload(), RELOAD_DELAY_MS);
    return true;
  };

  const applyImport = async () => {
    if (!preview) return;
    setImporting(true);
    try {
      if (preview.format === 'json-backup') {
        if (await restoreJson(preview.raw)) setPreview(null);
        return;
      }
      const imported = await applyManuscriptImport(preview);
      addProject(imported.project);
      pushToast({
        tone: 'success',
        title: t('io.imported', { title: preview.title }),
        description: t('io.importedSummary', { n: imported.chapters, m: sceneCount(preview) }),
      });
      setPreview(null);
    } catch (error) {
      logger.error(`import failed: ${messageOf(error, 'Unknown error')}`, 'import');
      pushToast({ tone: 'error', title: t('io.importFailed'), description: messageOf(error, t('io.unknownError')) });
    } finally {
      setImporting(false);
    }
  };

  const busy = running !== null;
  return (
    <section className="qs-io-section" aria-label={t('io.sectionTitle')}>
      <div className="qs-io-buttons">
        {MANUSCRIPT_FORMATS.map((format) => (
          <Button key={format} disabled={busy} onClick={() => void chooseFormat(format)}>
            {running === format ? '…' : t(BUTTON_KEYS[format])}
          </Button>
        ))}
        <Button disabled={busy} onClick={() => void exportBetaCopy()}>
          {running === 'beta' ? '…' : t('io.betaReader')}
        </Button>
        <Button disabled={busy} onClick={() => void exportAllData()}>
          {running === 'all' ? '…' : t('io.exportAll')}
        </Button>
        <Button disabled={busy} onClick={() => fileInput.current?.click()}>
          {t('io.importButton')}
        </Button>
        <input
          ref={fileInput}
          type="file"
          accept={IMPORT_ACCEPT}
          hidden
          data-testid="qs-io-import-file"
          onChange={(e) => void readImport(e.target.files?.[0])}
        />
      </div>
      {progress !== null && (
        <p className="qs-io-progress" role="status">
          {t('io.progress', { percent: Math.round(progress * 100) })}
        </p>
      )}
      {options && (
        <ExportOptionsDialog
          format={options.format}
          payload={options.payload}
          onExport={(filtered) => exportManuscript(options.format, filtered)}
          onNoChapters={() => pushToast({ tone: 'error', title: t('io.noChapters') })}
          onClose={() => setOptions(null)}
        />
      )}
      {preview && <ImportPreviewDialog preview={preview} importing={importing} onImport={() => void applyImport()} onClose={() => setPreview(null)} />}
      <ConfirmModal {...modalProps} />
    </section>
  );
}
