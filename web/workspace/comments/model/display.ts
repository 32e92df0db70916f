// Small texts of the comment cards.

type Translate = (key: string, values?: Record<string, string | number>) => string;

const ENGLISH_TIMES: Record<string, string> = {
  'editor.commentTimeJustNow': 'just now',
  'editor.commentTimeMinutes': '{n}m ago',
  'editor.commentTimeHours': '{n}h ago',
  'editor.commentTimeDays': '{n}d ago',
};
const inEnglish: Translate = (key, values) => ENGLISH_TIMES[key].replace('{n}', String(values?.n ?? ''));

/** How long ago, in the writer's language: "just now", "5m ago", "3h ago", "2d ago", else the date. */
export function relativeTime(iso: string, now = Date.now(), locale?: string, t: Translate = inEnglish): string {
  const at = Date.parse(iso);
  if (!Number.isFinite(at)) return '';
  const minutes = Math.floor((now - at) / 60_000);
  if (minutes < 1) return t('editor.commentTimeJustNow');
  if (minutes < 60) return t('editor.commentTimeMinutes', { n: minutes });
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return t('editor.commentTimeHours', { n: hours });
  const days = Math.floor(hours / 24);
  if (days < 7) return t('editor.commentTimeDays', { n: days });
  return new Date(at).toLocaleDateString(locale);
}

export function initials(name: string): string {
  const words = name.trim().split(/\s+/).filter(Boolean);
  if (!words.length) return '';
  const letters = words.length === 1 ? words[0].slice(0, 2) : words[0][0] + words[1][0];
  return letters.toUpperCase();
}

/** The ids of the members named as "@handle" in the text, in order, once each. */
export function extractMentions(text: string, members: readonly { userId: string; handle: string }[]): string[] {
  if (!text.includes('@')) return [];
  const ids: string[] = [];
  for (const match of text.matchAll(/(?:^|[^A-Za-z0-9._-])@([A-Za-z0-9._-]+)/g)) {
    const member = members.find((m) => m.handle.toLowerCase() === match[1].toLowerCase());
    if (member && !ids.includes(member.userId)) ids.push(member.userId);
  }
  return ids;
}
