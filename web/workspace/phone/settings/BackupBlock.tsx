// The phone's backup export: the desktop's archive, sealed when a password
// of at least the desktop's minimum length is given.
import { useState } from 'react';
import { BigButton, Card, Eyebrow } from '../../../shell/phone/blocks';
import { useI18n } from '../../../i18n';
import logger from '../../../platform/logger';
import { makeArchive, saveBackup } from '../../settings/backup/backupService';
import { useMobileText } from '../useMobileText';
import { backupPasswordProblem } from './backupPassword';

export function BackupBlock({ toast }: { toast: (t: string) => void }) {
  const m = useMobileText();
  const { t } = useI18n();
  const [password, setPassword] = useState('');
  const [confirm, setConfirm] = useState('');
  const [problem, setProblem] = useState('');
  const [busy, setBusy] = useState(false);
  const run = async () => {
    const found = backupPasswordProblem(password, confirm);
    if (found === 'tooShort') return setProblem(t('settings.backupPasswordTooShort'));
    if (found === 'mismatch') return setProblem(m('settingsPasswordMismatch'));
    setProblem('');
    setBusy(true);
    try {
      const outcome = await saveBackup(await makeArchive(), password || undefined);
      if (outcome.status === 'cancelled') toast(t('settings.backupNotSaved'));
      else toast(password ? m('settingsEncryptedDone') : m('settingsBackupDone'));
      setPassword('');
      setConfirm('');
    } catch (error) {
      logger.error('phone backup failed', 'mobile', { error: String(error) });
      toast(`${t('settings.backupFailed')}: ${error instanceof Error ? error.message : String(error)}`);
    } finally {
      setBusy(false);
    }
  };
  return (
    <Card>
      <Eyebrow>{m('settingsExportBackupTitle')}</Eyebrow>
      <p className="qs-mob-muted">{m('settingsExportBackupDesc')}</p>
      <label className="qs-mob-field">
        <span>{m('settingsPasswordOptional')}</span>
        <input type="password" className="qs-mob-input" autoComplete="new-password" value={password} placeholder={m('settingsPasswordPlaceholder')} onChange={(e) => setPassword(e.target.value)} />
      </label>
      {password ? (
        <label className="qs-mob-field">
          <span>{m('settingsConfirmPassword')}</span>
          <input type="password" className="qs-mob-input" autoComplete="new-password" value={confirm} onChange={(e) => setConfirm(e.target.value)} />
        </label>
      ) : null}
      {problem ? <p role="alert" className="qs-mob-error">{problem}</p> : null}
      <BigButton full primary disabled={busy} onClick={() => void run()} testId="mobile-backup-export">{password ? m('settingsExportEncrypted') : m('settingsExportZip')}</BigButton>
    </Card>
  );
}
