// The app settings the editor page follows: the bubble menu and the
// shortcuts, read again whenever the shortcuts change.
import { useEffect, useState } from 'react';
import { mergeShortcuts } from '../../../shell/frame/shortcuts';
import { loadAppSettings, type ShortcutMap } from '../../../shell/settings';

export interface EditorSettings {
  bubble: { enabled: boolean; size: number };
  shortcuts: ShortcutMap;
}

export function useEditorSettings(): EditorSettings {
  const [bubble, setBubble] = useState({ enabled: true, size: 13 });
  const [shortcuts, setShortcuts] = useState<ShortcutMap>(() => mergeShortcuts(null));
  useEffect(() => {
    const read = () =>
      void loadAppSettings()
        .then((settings) => {
          setBubble({ enabled: settings.bubbleMenuEnabled !== false, size: settings.bubbleMenuSize || 13 });
          setShortcuts(mergeShortcuts(settings.shortcuts));
        })
        .catch(() => {});
    read();
    window.addEventListener('settings:shortcuts-changed', read);
    return () => window.removeEventListener('settings:shortcuts-changed', read);
  }, []);
  return { bubble, shortcuts };
}
