// The service addresses this front end was built with (web/build/buildSettings.ts
// puts them in at build time). A build that did not name them (a test
// harness of another feature) gets none: whatever needs one then has no
// address to reach, which its caller reports.
declare const __QS_BUILD_SETTINGS__: Record<string, string> | undefined;

const settings: Readonly<Record<string, string>> = Object.freeze(
  typeof __QS_BUILD_SETTINGS__ === 'object' && __QS_BUILD_SETTINGS__ !== null ? { ...__QS_BUILD_SETTINGS__ } : {},
);

export function buildSetting(name: string): string {
  return settings[name] ?? '';
}
