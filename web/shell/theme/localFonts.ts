// Font files the writer keeps on this device, declared as font faces from
// data URLs so nothing is fetched from outside the program.
import { readBlobAsDataUrl } from '../../platform/dataUrl';
import { setDeviceFontsForStacks } from './apply';
import { isPlainObject } from './merge';
import { cleanFontList } from './values';
import type { FontRole } from './types';

export const LOCAL_FONTS_KEY = 'quillstead:local-fonts';
export const LOCAL_FONTS_STYLE_ID = 'qs-local-fonts';
export const MAX_LOCAL_FONTS = 8;
export const MAX_LOCAL_FONT_BYTES = 1_500_000;

export interface LocalFont {
  id: string;
  family: string;
  role: FontRole;
  mime: string;
  dataUrl: string;
}

export type ImportFontResult =
  | { ok: true; font: LocalFont }
  | { ok: false; reason: 'type' | 'size' | 'limit' | 'read' | 'quota' };

const EXTENSIONS: Record<string, string> = { woff2: 'font/woff2', woff: 'font/woff', ttf: 'font/ttf', otf: 'font/otf' };
const DATA_URL = /^data:[a-z0-9.+/-]+;base64,[A-Za-z0-9+/]+={0,2}$/i;

function isUsableFont(font: unknown): font is LocalFont {
  if (!isPlainObject(font)) return false;
  return typeof font.id === 'string' && typeof font.family === 'string' && typeof font.dataUrl === 'string';
}

export function listLocalFonts(): LocalFont[] {
  try {
    const parsed = JSON.parse(localStorage.getItem(LOCAL_FONTS_KEY) ?? '[]');
    if (!Array.isArray(parsed)) return [];
    return parsed.filter(isUsableFont).map((font) => ({
      ...font,
      role: font.role === 'serif' || font.role === 'mono' ? font.role : 'sans',
    }));
  } catch {
    return [];
  }
}

function storeLocalFonts(list: readonly LocalFont[]): void {
  if (list.length === 0) localStorage.removeItem(LOCAL_FONTS_KEY);
  else localStorage.setItem(LOCAL_FONTS_KEY, JSON.stringify(list));
}

/** Letters, digits, spaces and "_-." only: the family is written into CSS. */
function fontFamilyName(given: string | undefined, fileName: string): string {
  const fromFile = fileName.replace(/\.[^.]*$/, '').replace(/[-_]+/g, ' ').trim();
  const raw = (given?.trim() || fromFile || 'Custom Font').replace(/[^\p{L}\p{N} _.-]+/gu, ' ').replace(/\s+/g, ' ').trim();
  return (raw || 'Custom Font').slice(0, 64).trim();
}

function fontId(family: string, taken: readonly LocalFont[]): string {
  const slug = family.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-+|-+$/g, '') || 'font';
  const base = `userfont:${slug}`;
  let id = base;
  for (let n = 2; taken.some((f) => f.id === id); n++) id = `${base}-${n}`;
  return id;
}

export async function importLocalFont(file: File, role: FontRole, family?: string): Promise<ImportFontResult> {
  const extension = /\.([a-z0-9]+)$/i.exec(file.name)?.[1]?.toLowerCase() ?? '';
  if (!(extension in EXTENSIONS)) return { ok: false, reason: 'type' };
  if (file.size > MAX_LOCAL_FONT_BYTES) return { ok: false, reason: 'size' };
  const list = listLocalFonts();
  if (list.length >= MAX_LOCAL_FONTS) return { ok: false, reason: 'limit' };
  let dataUrl: string;
  try {
    dataUrl = await readBlobAsDataUrl(file);
  } catch {
    return { ok: false, reason: 'read' };
  }
  const mime = EXTENSIONS[extension] ?? 'application/octet-stream';
  // Re-label the data with the type its extension names; the bytes stay as read.
  const payload = dataUrl.slice(dataUrl.indexOf(',') + 1);
  const name = fontFamilyName(family, file.name);
  const font: LocalFont = { id: fontId(name, list), family: name, role, mime, dataUrl: `data:${mime};base64,${payload}` };
  try {
    storeLocalFonts([...list, font]);
    if (!listLocalFonts().some((f) => f.id === font.id)) return { ok: false, reason: 'quota' };
  } catch {
    return { ok: false, reason: 'quota' };
  }
  return { ok: true, font };
}

export function removeLocalFont(id: string): void {
  try {
    storeLocalFonts(listLocalFonts().filter((f) => f.id !== id));
  } catch {
    // Storage blocked: the font stays listed until it can be written.
  }
}

function fontFormat(mime: string): string {
  if (mime.includes('woff2')) return 'woff2';
  if (mime.includes('woff')) return 'woff';
  if (mime.includes('otf')) return 'opentype';
  return 'truetype';
}

/** One font face per usable device font; a family or URL outside the allow-list is skipped. */
export function localFontFaceCss(list: readonly LocalFont[]): string {
  const rules: string[] = [];
  for (const font of list) {
    const family = cleanFontList(`"${font.family}"`);
    if (family === null || !DATA_URL.test(font.dataUrl)) continue;
    rules.push(
      `@font-face{font-family:${family};src:url("${font.dataUrl}") format("${fontFormat(font.mime)}");font-display:swap;}`,
    );
  }
  return rules.join('\n');
}

export function applyLocalFonts(list: readonly LocalFont[] = listLocalFonts()): void {
  setDeviceFontsForStacks(list);
  if (typeof document === 'undefined' || !document.head) return;
  let style = document.getElementById(LOCAL_FONTS_STYLE_ID) as HTMLStyleElement | null;
  if (!style) {
    style = document.createElement('style');
    style.id = LOCAL_FONTS_STYLE_ID;
    document.head.appendChild(style);
  }
  const css = localFontFaceCss(list);
  // The same text again would still make a new sheet and restyle the page.
  if (style.textContent !== css) style.textContent = css;
}

export const LOCAL_FONT_NOTICES = {
  added: 'settings.themesFontAdded',
  type: 'settings.themesFontErrType',
  size: 'settings.themesFontErrSize',
  limit: 'settings.themesFontErrLimit',
  read: 'settings.themesFontErrRead',
  quota: 'settings.themesFontErrRead',
} as const;
