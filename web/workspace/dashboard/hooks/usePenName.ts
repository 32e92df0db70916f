import { useEffect, useState } from 'react';
import { loadAppSettings } from '@/shell/settings';

export interface PenNameUser {
  displayName?: string | null;
  email?: string | null;
}

/** The name the greeting uses: the pen name, else the account's name, else the e-mail's local part. */
export function penNameFrom(penName: string | undefined, user: PenNameUser | null | undefined): string {
  const own = (penName ?? '').trim();
  if (own) return own;
  const display = (user?.displayName ?? '').trim();
  if (display) return display;
  const email = user?.email ?? '';
  const at = email.indexOf('@');
  return at >= 0 ? email.slice(0, at) : '';
}

export function usePenName(user: PenNameUser | null | undefined): string {
  const [penName, setPenName] = useState('');
  useEffect(() => {
    let live = true;
    const read = () => {
      loadAppSettings()
        .then((settings) => { if (live) setPenName(settings.penName ?? ''); })
        .catch(() => {});
    };
    read();
    window.addEventListener('settings:pen-name-changed', read);
    return () => {
      live = false;
      window.removeEventListener('settings:pen-name-changed', read);
    };
  }, []);
  return penNameFrom(penName, user);
}
