// The usage-data preference: "1" while the switch is on, no key while it is
// off. Nothing reads it to send anything; no usage data is collected.
export const TELEMETRY_KEY = 'qs_telemetry_enabled';

export function isTelemetryEnabled(): boolean {
  try {
    return localStorage.getItem(TELEMETRY_KEY) === '1';
  } catch {
    return false;
  }
}

export function setTelemetryEnabled(on: boolean): void {
  try {
    if (on) localStorage.setItem(TELEMETRY_KEY, '1');
    else localStorage.removeItem(TELEMETRY_KEY);
  } catch {
    // A preference nothing acts on: a failed write costs nothing.
  }
}
