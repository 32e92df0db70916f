// Sections other features plug into the page by id: the account and teams
// blocks, the comment categories, the data block (exports and imports), and
// the privacy and About blocks. A slot with nothing registered shows nothing.
import { useSyncExternalStore, type ComponentType } from 'react';

export type SettingsSlotId = 'account' | 'teams' | 'comment-categories' | 'data' | 'privacy' | 'about';

const sections = new Map<SettingsSlotId, ComponentType>();
const listeners = new Set<() => void>();
let version = 0;

/** Puts a feature's section in its place on the page; returns how to take it out again. */
export function registerSettingsSection(id: SettingsSlotId, component: ComponentType): () => void {
  sections.set(id, component);
  version += 1;
  listeners.forEach((listener) => listener());
  return () => {
    if (sections.get(id) !== component) return;
    sections.delete(id);
    version += 1;
    listeners.forEach((listener) => listener());
  };
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useSettingsSection(id: SettingsSlotId): ComponentType | null {
  useSyncExternalStore(subscribe, () => version);
  return sections.get(id) ?? null;
}

/** Whether any of these slots has a section registered. */
export function useFilledSlots(ids: readonly SettingsSlotId[]): boolean {
  useSyncExternalStore(subscribe, () => version);
  return ids.some((id) => sections.has(id));
}
