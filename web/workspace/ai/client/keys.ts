// API keys as the writer pastes them.

/** Drops everything outside U+0020–U+00FF (line breaks, tabs, invisible marks), then trims. */
export function cleanApiKey(key: string): string {
  return key.replace(/[^\u0020-\u00ff]/g, '').trim();
}

/** An unfilled placeholder ("your-key-here") counts as no key. */
export function isUsableKey(key: string): boolean {
  return key !== '' && !key.includes('your');
}
