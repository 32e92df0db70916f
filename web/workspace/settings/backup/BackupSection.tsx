// The "Diagnostics & Backup" block: logs and diagnostics files, the data
// folder, backups (sealed with a password when the switch is on) and the
// restore with its preview. A restore starts only once its safety copy is
// written and read back; the window then reloads from the restored store.
import { useRef, useState, type ChangeEvent } from 'react';
import type { RestorePreview } from '../../../data/backup';
import { DATA_SCHEMA_VERSION } from '../../../data/native';
import { useI18n } from '../../../i18n';
import logger from '../../../platform/logger';
import { isDesktop } from '../../../platform/native';
import type { SaveOutcome } from '../../../platform/saveFile';
import { programs } from '../../../platform/services';
import { useAppStore } from '../../../shell/store';
import { Button, EmptyState, Modal, ProgressBar } from '../../../ui/kit';
import { SettingsBlock } from '../SettingsBlock';
import { SettingToggle } from '../SettingToggle';
import {
  applyBackup,
  exportDiagnostics,
  exportLogs,
  isEnvelope,
  makeArchive,
  previewBackup,
  saveBackup,
  storageKeyCount,
} from './backupService';
import { PasswordPrompt } from './PasswordPrompt';
import { runSelfCheck, type CheckResult } from './selfCheck';
import { dbRepairIntegrity, type IntegrityReport } from '../../../data/functions';

type Prompt = { mode: 'encrypt'; archive: { bytes: Uint8Array; filename: string } } | { mode: 'decrypt'; bytes: Uint8Array };

const RELOAD_DELAY_MS = 800;
const CHECK_MARK: Record<CheckResult, string> = { pass: '✓ pass', warn: '⚠ warn', fail: '✗ fail' };
const messageOf = (error: unknown) => (error instanceof Error && error.message ? error.message : '');

export function BackupSection() {
  const { t, locale } = useI18n();
  const toast = (tone: 'success' | 'error' | 'warning' | 'info', title: string, description?: string) =>
    useAppStore.getState().ui.pushToast({ tone, title, ...(description ? { description } : {}) });
  const [encrypt, setEncrypt] = useState(false);
  const [made, setMade] = useState(0);
  const [busy, setBusy] = useState(false);
  const [prompt, setPrompt] = useState<Prompt | null>(null);
  const [promptError, setPromptError] = useState('');
  const [preview, setPreview] = useState<RestorePreview | null>(null);
  const [progress, setProgress] = useState<number | null>(null);
  const [details, setDetails] = useState(false);
  const picker = useRef<HTMLInputElement>(null);
  const [checks, setChecks] = useState<Record<string, CheckResult> | null>(null);
  const [checking, setChecking] = useState(false);
  const [repair, setRepair] = useState<'idle' | 'confirm' | 'running'>('idle');
  const [repairReport, setRepairReport] = useState<IntegrityReport | null>(null);

  const selfCheck = async () => {
    setChecking(true);
    setChecks(await runSelfCheck());
    setChecking(false);
    setDetails(true);
  };

  const runRepair = async () => {
    setRepair('running');
    try {
      setRepairReport(await dbRepairIntegrity());
      setDetails(true);
    } catch (error) {
      toast('error', t('settings.repairData'), messageOf(error));
    } finally {
      setRepair('idle');
    }
  };

  const saved = (outcome: SaveOutcome) => {
    if (outcome.status === 'cancelled') return toast('info', t('settings.backupNotSaved'), t('settings.backupNotSavedBody'));
    setMade((n) => n + 1);
    toast('success', t('settings.backupCreated'), outcome.fileName);
  };

  const createBackup = async () => {
    setBusy(true);
    try {
      const archive = await makeArchive();
      if (encrypt) setPrompt({ mode: 'encrypt', archive });
      else saved(await saveBackup(archive));
    } catch (error) {
      logger.error('backup failed', 'settings', { error });
      toast('error', t('settings.backupFailed'), messageOf(error));
    } finally {
      setBusy(false);
    }
  };

  const chooseRestoreFile = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = '';
    if (!file) return;
    try {
      const bytes = new Uint8Array(await file.arrayBuffer());
      if (isEnvelope(bytes)) {
        setPromptError('');
        setPrompt({ mode: 'decrypt', bytes });
      } else setPreview(await previewBackup(bytes));
    } catch (error) {
      toast('error', t('settings.restoreFailed'), messageOf(error) || t('settings.restoreFailed'));
    }
  };

  const confirmPassword = async (password: string) => {
    if (!prompt) return;
    setBusy(true);
    setPromptError('');
    try {
      if (prompt.mode === 'encrypt') {
        const outcome = await saveBackup(prompt.archive, password);
        setPrompt(null);
        saved(outcome);
      } else {
        const opened = await previewBackup(prompt.bytes, password);
        setPrompt(null);
        setPreview(opened);
      }
    } catch (error) {
      setPromptError(messageOf(error) || t(prompt.mode === 'encrypt' ? 'settings.backupFailed' : 'settings.restoreFailed'));
    } finally {
      setBusy(false);
    }
  };

  const confirmRestore = async () => {
    if (!preview) return;
    setProgress(0);
    try {
      await applyBackup(preview, (fraction) => setProgress(Math.round(fraction * 100)));
      toast('success', t('settings.restoreValidated'), t('settings.restoreBackupSaved'));
      setPreview(null);
      setTimeout(() => window.location.reload(), RELOAD_DELAY_MS);
    } catch (error) {
      const safetyFailed = error instanceof Error && error.name === 'SafetyCopyError';
      if (!safetyFailed) logger.error('applyRestore failed AFTER pre-restore backup succeeded', 'settings', { error });
      toast('error', t('settings.restoreFailed'), safetyFailed ? t('settings.preRestoreBackupFailed') : messageOf(error) || t('settings.restoreFailed'));
      setProgress(null);
    }
  };

  /** A file written through the save dialog: saved, not saved (cancelled), or failed, each told as such. */
  const exportFile = (work: () => Promise<SaveOutcome>, done: string, failed: string) => async () => {
    try {
      const outcome = await work();
      if (outcome.status === 'cancelled') toast('info', t('settings.fileNotSaved'), t('settings.fileNotSavedBody'));
      else toast('success', done, outcome.fileName);
    } catch (error) {
      logger.error(failed, 'settings', { error });
      toast('error', failed, messageOf(error));
    }
  };

  const openDataFolder = async () => {
    try {
      await programs.openDataDir();
    } catch (error) {
      toast('error', t('settings.openDataFolderFailed'), messageOf(error));
    }
  };

  const ui = useAppStore.getState().ui;
  const restoring = progress !== null;
  return (
    <SettingsBlock title={t('settings.diagnosticsTitle')} className="settings-backup">
      <div className="settings-backup__columns">
        <div className="settings-backup__column">
          <Button onClick={exportFile(() => exportLogs(), t('settings.logsExported'), t('settings.logsExportFailed'))}>{t('settings.exportLogs')}</Button>
          <Button onClick={exportFile(() => exportDiagnostics(locale), t('settings.diagnosticsExported'), t('settings.diagnosticsExportFailed'))}>
            {t('settings.exportDiagnostics')}
          </Button>
          {isDesktop() ? <Button onClick={() => void openDataFolder()}>{t('settings.openDataFolder')}</Button> : null}
          <Button disabled={checking} onClick={() => void selfCheck()}>
            {checking ? t('settings.selfChecking') : t('settings.selfCheck')}
          </Button>
          {repair === 'confirm' ? (
            <span className="settings-backup__confirm">
              <Button variant="danger" onClick={() => void runRepair()}>
                {t('settings.repairConfirm')}
              </Button>
              <Button variant="ghost" onClick={() => setRepair('idle')}>
                {t('settings.cancel')}
              </Button>
            </span>
          ) : (
            <Button disabled={repair === 'running'} onClick={() => setRepair('confirm')}>
              {repair === 'running' ? t('settings.repairing') : t('settings.repairData')}
            </Button>
          )}
        </div>
        <div className="settings-backup__column">
          <SettingToggle label={t('settings.encryptBackups')} checked={encrypt} onChange={setEncrypt} />
          <Button variant="primary" disabled={busy} onClick={() => void createBackup()}>
            {t('settings.createBackup')}
          </Button>
          <Button onClick={() => picker.current?.click()}>{t('settings.restoreBackup')}</Button>
          <input ref={picker} type="file" accept=".zip,.qsbak" hidden aria-label={t('settings.restoreBackup')} onChange={(e) => void chooseRestoreFile(e)} />
        </div>
      </div>

      <h4>{t('settings.backupHistory')}</h4>
      {made === 0 ? (
        <EmptyState title={t('settings.backupHistoryEmpty')} body={t('settings.backupHistoryEmptyBody')} primaryCta={{ label: t('settings.createBackup'), onClick: () => void createBackup() }} />
      ) : (
        <p role="status">{t('settings.backupsCreated', { n: made })}</p>
      )}

      <button type="button" className="settings-backup__details" aria-expanded={details} onClick={() => setDetails((d) => !d)}>
        {t(details ? 'settings.hideDetails' : 'settings.showDetails')}
      </button>
      {details ? (
        <dl className="settings-backup__env">
          <dt>{t('settings.envSchema')}</dt>
          <dd>{DATA_SCHEMA_VERSION}</dd>
          <dt>{t('settings.envLocale')}</dt>
          <dd>{locale}</dd>
          <dt>{t('settings.envTheme')}</dt>
          <dd>{ui.themeId}</dd>
          <dt>{t('settings.envPlatform')}</dt>
          <dd>{navigator.userAgent.slice(0, 40)}</dd>
          <dt>{t('settings.diagLastSave')}</dt>
          <dd className={ui.saveStatus === 'error' ? 'is-error' : undefined}>
            {ui.saveStatus === 'error' ? t('settings.diagError') : ui.lastSaved ? new Date(ui.lastSaved).toLocaleString() : '—'}
          </dd>
          <dt>{t('settings.diagSaveStatus')}</dt>
          <dd>{ui.saveStatus}</dd>
          <dt>{t('settings.diagProjectsLoaded')}</dt>
          <dd>{useAppStore.getState().projects.projects.length}</dd>
          <dt>{t('settings.diagStorageKeys')}</dt>
          <dd>{storageKeyCount()}</dd>
          {checks ? (
            <>
              <dt>{t('settings.diagSelfCheckResults')}</dt>
              <dd>
                <ul className="settings-backup__checks">
                  {Object.entries(checks).map(([name, result]) => (
                    <li key={name} className={`is-${result}`}>{`${name}: ${CHECK_MARK[result]}`}</li>
                  ))}
                </ul>
              </dd>
            </>
          ) : null}
          {repairReport ? (
            <>
              <dt>{t('settings.diagRepairResults')}</dt>
              <dd>
                <ul>
                  {Object.entries(repairReport).map(([list, ids]) => (
                    <li key={list}>{`${list}: ${ids.length > 0 ? t('settings.diagFixed', { n: ids.length }) : t('settings.diagClean')}`}</li>
                  ))}
                </ul>
              </dd>
            </>
          ) : null}
        </dl>
      ) : null}

      {prompt ? (
        <PasswordPrompt mode={prompt.mode} error={promptError} busy={busy} onConfirm={(p) => void confirmPassword(p)} onCancel={() => setPrompt(null)} />
      ) : null}

      {preview ? (
        <Modal isOpen onClose={restoring ? () => undefined : () => setPreview(null)} title={t('settings.restorePreviewTitle')}>
          <Modal.Body>
            <dl className="settings-backup__preview">
              <dt>{t('settings.restoreAppVersion')}</dt>
              <dd>{preview.manifest.appVersion}</dd>
              <dt>{t('settings.restoreSchema')}</dt>
              <dd>{preview.manifest.schemaVersion}</dd>
              <dt>{t('settings.restoreCreatedAt')}</dt>
              <dd>{preview.manifest.createdAt.slice(0, 10)}</dd>
              <dt>{t('settings.restoreProjects')}</dt>
              <dd>{preview.manifest.projectCount}</dd>
              <dt>{t('settings.restoreScenes')}</dt>
              <dd>{preview.manifest.sceneCount}</dd>
              <dt>{t('settings.restoreCodex')}</dt>
              <dd>{preview.manifest.codexEntryCount}</dd>
            </dl>
            {preview.warnings.map((warning) => (
              <p key={warning} className="settings-backup__warning">{`⚠ ${warning}`}</p>
            ))}
            <p className="muted">{t('settings.restoreSafetyFirst')}</p>
            {restoring ? (
              <>
                <ProgressBar value={progress} label={t('settings.restoring')} />
                <p role="status">{t('settings.restoreProgressLabel', { pct: progress })}</p>
              </>
            ) : null}
          </Modal.Body>
          <Modal.Footer>
            <Button variant="ghost" disabled={restoring} onClick={() => setPreview(null)}>
              {t('settings.cancel')}
            </Button>
            <Button variant="primary" disabled={restoring} onClick={() => void confirmRestore()}>
              {restoring ? t('settings.restoring') : t('settings.restoreConfirm')}
            </Button>
          </Modal.Footer>
        </Modal>
      ) : null}
    </SettingsBlock>
  );
}
