// Small texts of the comment cards.

export function relativeTime(iso: string, now = Date.now(), locale?: string): string {
  const at = Date.parse(iso);
  if (!Number.isFinite(at)) return '';
  const minutes = Math.floor((now - at) / 60_000);
  if (minutes < 1) return 'just now';
  if (minutes < 60) return `${minutes}m ago`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours}h ago`;
  const days = Math.floor(hours / 24);
  if (days < 7) return `${days}d ago`;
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
