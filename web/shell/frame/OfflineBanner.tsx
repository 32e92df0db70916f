import { useEffect, useState } from 'react';

export const BACK_ONLINE_SHOWN_MS = 3000;

type BannerState = 'hidden' | 'offline' | 'back-online';

export function OfflineBanner() {
  const [state, setState] = useState<BannerState>(() => (typeof navigator !== 'undefined' && navigator.onLine === false ? 'offline' : 'hidden'));
  useEffect(() => {
    let hideTimer: ReturnType<typeof setTimeout> | null = null;
    const cancelHide = () => {
      if (hideTimer !== null) clearTimeout(hideTimer);
      hideTimer = null;
    };
    const onOffline = () => {
      cancelHide();
      setState('offline');
    };
    const onOnline = () => {
      cancelHide();
      setState('back-online');
      hideTimer = setTimeout(() => setState('hidden'), BACK_ONLINE_SHOWN_MS);
    };
    window.addEventListener('offline', onOffline);
    window.addEventListener('online', onOnline);
    return () => {
      cancelHide();
      window.removeEventListener('offline', onOffline);
      window.removeEventListener('online', onOnline);
    };
  }, []);
  if (state === 'hidden') return null;
  return (
    <div className="qs-offline-banner" role="status" aria-live="polite" data-state={state}>
      {state === 'offline' ? 'Offline — changes saved locally' : 'Back online — syncing…'}
    </div>
  );
}
