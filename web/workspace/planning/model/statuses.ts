// Scene statuses as the board shows them, and what a tension value reads as.

export const STATUSES = [
  { status: 'idea', labelKey: 'planning.statusIdea', dot: 'blue-bg' },
  { status: 'draft', labelKey: 'planning.statusDraft', dot: 'gold-bg' },
  { status: 'revision', labelKey: 'planning.statusRevision', dot: 'sage-bg' },
  { status: 'edits', labelKey: 'planning.statusEdits', dot: 'red-bg' },
  { status: 'final', labelKey: 'planning.statusFinal', dot: 'lime-bg' },
] as const;

export type SceneStatus = (typeof STATUSES)[number]['status'];

/** The scene edit panel's toggles put "final" before "edits". */
export const EDIT_PANEL_STATUS_ORDER: readonly SceneStatus[] = ['idea', 'draft', 'revision', 'final', 'edits'];

export function statusInfo(status: string) {
  return STATUSES.find((s) => s.status === status) ?? null;
}

export const TENSION_MIN = 0;
export const TENSION_MAX = 100;

export function clampTension(value: number): number {
  if (!Number.isFinite(value)) return TENSION_MIN;
  return Math.min(TENSION_MAX, Math.max(TENSION_MIN, Math.round(value)));
}

/** Sage up to 40, gold up to 70, rust above. */
export function tensionColor(value: number): string {
  if (value <= 40) return 'var(--qs-sage)';
  if (value <= 70) return 'var(--qs-gold)';
  return 'var(--qs-rust)';
}

/** The key of the words spoken after "tension n of 10". */
export function tensionBandKey(value: number): 'planning.tensionHigh' | 'planning.tensionModerate' | 'planning.tensionLow' {
  if (value >= 80) return 'planning.tensionHigh';
  if (value >= 50) return 'planning.tensionModerate';
  return 'planning.tensionLow';
}

/** The slider's keys: the new value, or null for a key it leaves alone. */
export function tensionAfterKey(value: number, key: string, shift: boolean): number | null {
  const step = shift ? 10 : 1;
  const moves: Record<string, number> = {
    ArrowRight: value + step,
    ArrowUp: value + step,
    ArrowLeft: value - step,
    ArrowDown: value - step,
    Home: TENSION_MIN,
    End: TENSION_MAX,
  };
  return key in moves ? clampTension(moves[key]) : null;
}
