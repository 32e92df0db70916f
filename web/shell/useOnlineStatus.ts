import { useEffect, useState } from 'react';

function reportedOnline(): boolean {
  return typeof navigator === 'undefined' || navigator.onLine !== false;
}

/** Whether the web view reports being online (true where it cannot tell). */
export function useOnlineStatus(): boolean {
  const [online, setOnline] = useState(reportedOnline);
  useEffect(() => {
    const update = () => setOnline(reportedOnline());
    window.addEventListener('online', update);
    window.addEventListener('offline', update);
    return () => {
      window.removeEventListener('online', update);
      window.removeEventListener('offline', update);
    };
  }, []);
  return online;
}
