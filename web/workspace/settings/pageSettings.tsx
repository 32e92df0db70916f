// The stored settings as the page shows them: read once when it opens,
// changed in place as the writer works, each change stored as it is made.
import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import { loadAppSettings, type AppSettings } from '../../shell/settings';
import { writeSettingsMerged, writeSettingsNow, type SettingsEvent } from './writes';

export type WriteMode = 'now' | 'merged';

export interface PageSettings {
  /** Null until the stored settings have been read. */
  settings: AppSettings | null;
  /** Shows the change and stores it; resolves false when a write at once failed. */
  change(patch: Partial<AppSettings>, mode: WriteMode, event?: SettingsEvent): Promise<boolean>;
}

const PageSettingsContext = createContext<PageSettings>({ settings: null, change: async () => false });

export function PageSettingsProvider({ children }: { children: ReactNode }) {
  const [settings, setSettings] = useState<AppSettings | null>(null);
  useEffect(() => {
    let live = true;
    loadAppSettings().then(
      (loaded) => live && setSettings(loaded),
      () => {},
    );
    return () => {
      live = false;
    };
  }, []);
  const change = useCallback(async (patch: Partial<AppSettings>, mode: WriteMode, event?: SettingsEvent) => {
    setSettings((current) => (current ? { ...current, ...patch } : current));
    if (mode === 'now') return writeSettingsNow(patch);
    writeSettingsMerged(patch, event);
    return true;
  }, []);
  const value = useMemo(() => ({ settings, change }), [settings, change]);
  return <PageSettingsContext.Provider value={value}>{children}</PageSettingsContext.Provider>;
}

export function usePageSettings(): PageSettings {
  return useContext(PageSettingsContext);
}
