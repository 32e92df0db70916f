// The phone settings' sections, and which one a request by name opens.
export type SettingsSection = 'account' | 'ai' | 'appearance' | 'misc' | 'backup' | 'about';

export const SECTION_ORDER: readonly SettingsSection[] = ['account', 'ai', 'appearance', 'misc', 'backup', 'about'];

const REQUESTS: Record<string, SettingsSection> = {
  AI: 'ai',
  'Writing Style': 'ai',
  Prompts: 'ai',
  Export: 'backup',
  Backup: 'backup',
  Sync: 'account',
  Account: 'account',
  Appearance: 'appearance',
  Misc: 'misc',
  About: 'about',
};

export function sectionFor(request: unknown): SettingsSection | null {
  return typeof request === 'string' ? (REQUESTS[request] ?? null) : null;
}
