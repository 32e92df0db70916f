// The service addresses the front end is built with. The defaults live in
// src/config/build_settings.json, which the native build reads as well; an
// environment variable of the same name overrides one in both builds, so the
// page's requests and the policy's connect-src always agree.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const SETTINGS_FILE = fileURLToPath(new URL('../../src/config/build_settings.json', import.meta.url));

export type BuildSettings = Record<string, string>;

export function readBuildSettings(env: NodeJS.ProcessEnv = process.env): BuildSettings {
  const defaults = JSON.parse(readFileSync(SETTINGS_FILE, 'utf8')) as BuildSettings;
  return Object.fromEntries(Object.entries(defaults).map(([name, value]) => [name, env[name] ?? value]));
}
