// The page's fixed tables and the small rules behind its controls.
import type { ProviderId } from '../ai/client';

/** A typed daily goal: a number (its whole part), never negative; anything else is 0. */
export function parseDailyGoal(text: string): number {
  const n = Number(text.trim());
  return text.trim() === '' || !Number.isFinite(n) ? 0 : Math.max(0, Math.floor(n));
}

export function clampInt(value: number, min: number, max: number): number {
  return Math.min(max, Math.max(min, Math.round(value)));
}

export const EDITOR_FONT_SIZE = { min: 12, max: 28, fallback: 16 } as const;
export const UI_FONT_SIZE = { min: 12, max: 22, fallback: 16, presets: [12, 14, 16, 18, 20, 22] } as const;
export const BUBBLE_MENU_SIZE = { min: 11, max: 20, presets: [11, 13, 15, 17, 20] } as const;
export const PEN_NAME_MAX = 80;

/** Editor font presets: an empty value means the theme's own serif. */
export const FONT_PRESETS: readonly { label: string; value: string }[] = [
  { label: '', value: '' },
  { label: 'Georgia', value: "Georgia, 'Times New Roman', serif" },
  { label: 'Palatino', value: "'Palatino Linotype', Palatino, serif" },
  { label: 'Times New Roman', value: "'Times New Roman', Times, serif" },
  { label: 'Arial', value: 'Arial, Helvetica, sans-serif' },
  { label: 'Courier New', value: "'Courier New', Courier, monospace" },
  { label: 'System UI', value: 'system-ui, -apple-system, sans-serif' },
];

export const EDGE_TYPES: readonly { value: string; labelKey: string }[] = [
  { value: 'default', labelKey: 'settings.edgeBezier' },
  { value: 'smoothstep', labelKey: 'settings.edgeSmooth' },
  { value: 'step', labelKey: 'settings.edgeStep' },
  { value: 'straight', labelKey: 'settings.edgeStraight' },
];

/** Style tags as the system prompt reads them, with the label each shows. */
export const STYLE_TAGS: readonly { tag: string; labelKey: string }[] = [
  { tag: 'Lyrical', labelKey: 'settings.styleLyrical' },
  { tag: 'Slow burn', labelKey: 'settings.styleSlowBurn' },
  { tag: 'Gothic tone', labelKey: 'settings.styleGothic' },
  { tag: 'Sensory details', labelKey: 'settings.styleSensory' },
  { tag: 'Terse', labelKey: 'settings.styleTerse' },
  { tag: 'Poetic', labelKey: 'settings.stylePoetic' },
  { tag: 'Dialogue-heavy', labelKey: 'settings.styleDialogue' },
  { tag: 'Dark humor', labelKey: 'settings.styleDarkHumor' },
];

export function toggledTag(list: readonly string[], tag: string): string[] {
  return list.includes(tag) ? list.filter((t) => t !== tag) : [...list, tag];
}

export const PROMPT_VARIABLES = ['{{scene.pov}}', '{{project.title}}', '{{project.protagonist}}', '{{project.genre}}'] as const;

export function withPromptVariable(prompt: string, variable: string): string {
  return `${prompt} ${variable}`.trim();
}

/** Adds the day (the list kept in order) or takes it out. */
export function toggledDay(days: readonly number[], day: number): number[] {
  return days.includes(day) ? days.filter((d) => d !== day) : [...days, day].sort((a, b) => a - b);
}

type WeekInfoLocale = Intl.Locale & { getWeekInfo?: () => { firstDay?: number }; weekInfo?: { firstDay?: number } };

/** Sunday (0) where the locale's week starts on Sunday; Monday (1) otherwise, and when it cannot tell. */
export function firstWeekday(languageTag: string): 0 | 1 {
  try {
    const locale = new Intl.Locale(languageTag) as WeekInfoLocale;
    const info = typeof locale.getWeekInfo === 'function' ? locale.getWeekInfo() : locale.weekInfo;
    return info?.firstDay === 7 ? 0 : 1;
  } catch {
    return 1;
  }
}

/** The seven weekday numbers (0 = Sunday) in the locale's order, each with its short name. */
export function weekdayButtons(languageTag: string): { day: number; label: string }[] {
  const first = firstWeekday(languageTag);
  let format: Intl.DateTimeFormat;
  try {
    format = new Intl.DateTimeFormat(languageTag, { weekday: 'short' });
  } catch {
    format = new Intl.DateTimeFormat('en', { weekday: 'short' });
  }
  // 2024-01-07 was a Sunday; noon keeps every time zone on the same date.
  return Array.from({ length: 7 }, (_, i) => {
    const day = (first + i) % 7;
    return { day, label: format.format(new Date(2024, 0, 7 + day, 12)) };
  });
}

export interface ProviderCard {
  id: ProviderId;
  icon: string;
  /** A brand name, or a text key for the local runner. */
  title: string;
  titleKey?: string;
  descKey: string;
}

export const PROVIDER_CARDS: readonly ProviderCard[] = [
  { id: 'Anthropic', icon: '✶', title: 'Anthropic', descKey: 'settings.anthropicDesc' },
  { id: 'Ollama', icon: '💻', title: 'Local LLM', titleKey: 'settings.localLlmTitle', descKey: 'settings.ollamaDesc' },
  { id: 'OpenAI', icon: '◎', title: 'OpenAI', descKey: 'settings.oaiDesc' },
  { id: 'Gemini', icon: '✦', title: 'Google Gemini', descKey: 'settings.geminiHint' },
  { id: 'OpenRouter', icon: '🛰️', title: 'OpenRouter', descKey: 'settings.orDesc' },
];

/** Where the writer makes a key, and the note under the steps. Configuration, not logic. */
export const KEY_PAGES: Readonly<Record<Exclude<ProviderId, 'Ollama'>, { url: string; noteKey: string; billing: boolean }>> = {
  OpenRouter: { url: 'https://openrouter.ai/keys', noteKey: 'settings.orHint', billing: false },
  OpenAI: { url: 'https://platform.openai.com/api-keys', noteKey: 'settings.anthropicBilling', billing: true },
  Anthropic: { url: 'https://console.anthropic.com/settings/keys', noteKey: 'settings.oaiBilling', billing: true },
  Gemini: { url: 'https://aistudio.google.com/app/apikey', noteKey: 'settings.geminiFree', billing: false },
};

export const RUNNER_DOWNLOAD_URL = 'https://ollama.com/download';
