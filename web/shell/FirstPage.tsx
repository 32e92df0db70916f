// The page every window shows until the application frame is in place: it
// proves the front end runs from the program's own files and reaches the core.
import { useEffect, useState } from 'react';
import { errorText, invoke, isDesktop, windowLabel } from '../platform/native';

export function FirstPage() {
  const [selfUpdate, setSelfUpdate] = useState<string>('…');

  useEffect(() => {
    if (!isDesktop()) {
      setSelfUpdate('browser');
      return;
    }
    invoke<boolean>('supports_self_update').then(
      (value) => setSelfUpdate(String(value)),
      (error) => setSelfUpdate(errorText(error)),
    );
  }, []);

  return (
    <main className="qs-first-page" data-window={windowLabel()} data-self-update={selfUpdate}>
      <h1>Quillstead</h1>
    </main>
  );
}
