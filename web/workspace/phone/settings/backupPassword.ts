// The password that seals a phone backup. A sealed backup carries the
// writer's API keys, so it takes the same minimum as the desktop's.
import { MIN_BACKUP_PASSWORD } from '../../settings/backup/PasswordPrompt';

export type PasswordProblem = 'tooShort' | 'mismatch' | null;

/** An empty password means an unsealed archive (the keys are blanked in it). */
export function backupPasswordProblem(password: string, confirm: string): PasswordProblem {
  if (password === '') return null;
  if (password.length < MIN_BACKUP_PASSWORD) return 'tooShort';
  if (password !== confirm) return 'mismatch';
  return null;
}
