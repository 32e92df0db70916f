// What a window renders, from its address hash and its label.
export type DetachedPageName = 'codex' | 'planning' | 'canvas' | 'comments';

export type BootRoute =
  | { kind: 'gallery' }
  | { kind: 'detached-ai-panel'; label: string }
  | { kind: 'detached-page'; label: string; page: DetachedPageName }
  | { kind: 'app' };

const DETACHED_PAGES: Readonly<Record<string, DetachedPageName>> = {
  'detached-codex': 'codex',
  'detached-planning': 'planning',
  'detached-canvas': 'canvas',
  'detached-comments': 'comments',
};

/** Only `detached-` labels choose a root of their own; `main` and anything else count as none. */
export function detachedLabelOf(label: string | null | undefined): string | null {
  return typeof label === 'string' && label.startsWith('detached-') ? label : null;
}

export function chooseRoute(hash: string, label: string | null): BootRoute {
  // The gallery wins over the label, so any window can show it.
  if (hash.startsWith('#/dev/ui')) return { kind: 'gallery' };
  const detached = detachedLabelOf(label);
  if (!detached) return { kind: 'app' };
  const page = DETACHED_PAGES[detached];
  return page ? { kind: 'detached-page', label: detached, page } : { kind: 'detached-ai-panel', label: detached };
}
