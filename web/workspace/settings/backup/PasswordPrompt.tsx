// The password of a sealed backup: typed twice, at least 12 characters, when
// sealing; once when opening. The password lives only in this dialog's state
// and is handed to the caller; it is never stored.
import { useId, useState, type FormEvent } from 'react';
import { useI18n } from '../../../i18n';
import { Button, Modal, TextInput } from '../../../ui/kit';

export const MIN_BACKUP_PASSWORD = 12;

export interface PasswordPromptProps {
  mode: 'encrypt' | 'decrypt';
  /** Shown inside the dialog: the last failure of sealing or opening. */
  error: string;
  busy: boolean;
  onConfirm(password: string): void;
  onCancel(): void;
}

export function PasswordPrompt({ mode, error, busy, onConfirm, onCancel }: PasswordPromptProps) {
  const { t } = useI18n();
  const [password, setPassword] = useState('');
  const [again, setAgain] = useState('');
  const [problem, setProblem] = useState('');
  const ids = { first: useId(), second: useId() };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (mode === 'encrypt' && password.length < MIN_BACKUP_PASSWORD) return setProblem(t('settings.backupPasswordTooShort'));
    if (mode === 'encrypt' && password !== again) return setProblem(t('settings.backupPasswordMismatch'));
    if (!password) return;
    setProblem('');
    onConfirm(password);
  };

  const shown = problem || error;
  return (
    <Modal isOpen onClose={busy ? () => undefined : onCancel} title={t('settings.backupPasswordTitle')} className="settings-password">
      <form onSubmit={submit}>
        <Modal.Body>
          <p className="muted">{t(mode === 'encrypt' ? 'settings.backupPasswordHint' : 'settings.backupPasswordOpenHint')}</p>
          <label htmlFor={ids.first}>{t('settings.backupPasswordLabel')}</label>
          <TextInput id={ids.first} type="password" autoComplete="new-password" value={password} onChange={(e) => setPassword(e.target.value)} autoFocus />
          {mode === 'encrypt' ? (
            <>
              <label htmlFor={ids.second}>{t('settings.backupPasswordConfirmLabel')}</label>
              <TextInput id={ids.second} type="password" autoComplete="new-password" value={again} onChange={(e) => setAgain(e.target.value)} />
            </>
          ) : null}
          {shown ? (
            <p className="settings-password__error" role="alert">
              {shown}
            </p>
          ) : null}
        </Modal.Body>
        <Modal.Footer>
          <Button variant="ghost" onClick={onCancel} disabled={busy}>
            {t('settings.cancel')}
          </Button>
          <Button variant="primary" type="submit" disabled={busy || !password}>
            {t(mode === 'encrypt' ? 'settings.backupPasswordSeal' : 'settings.backupPasswordOpen')}
          </Button>
        </Modal.Footer>
      </form>
    </Modal>
  );
}
