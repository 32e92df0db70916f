// The list order the writer set by dragging, kept per project.
const ORDER_PREFIX = 'quillstead:codex:order:';

export function orderStorageKey(projectId: string): string {
  return `${ORDER_PREFIX}${projectId}`;
}

export function readStoredOrder(projectId: string): string[] | null {
  try {
    const value: unknown = JSON.parse(localStorage.getItem(orderStorageKey(projectId)) ?? 'null');
    return Array.isArray(value) ? value.filter((id): id is string => typeof id === 'string') : null;
  } catch {
    return null;
  }
}

export function writeStoredOrder(projectId: string, ids: readonly string[]): void {
  try {
    localStorage.setItem(orderStorageKey(projectId), JSON.stringify(ids));
  } catch {
    // The order is a convenience; the list still shows in loaded order.
  }
}

/** Entries named in the order first, in that order (unknown ids skipped), then the rest as loaded. */
export function applyOrder<T extends { id: string }>(entries: readonly T[], order: readonly string[] | null): T[] {
  if (!order) return [...entries];
  const byId = new Map(entries.map((entry) => [entry.id, entry]));
  const first: T[] = [];
  for (const id of order) {
    const entry = byId.get(id);
    if (!entry) continue;
    first.push(entry);
    byId.delete(id);
  }
  return [...first, ...entries.filter((entry) => byId.has(entry.id))];
}

/** The list with `movedId` put where `overId` was. */
export function moveEntry<T extends { id: string }>(entries: readonly T[], movedId: string, overId: string): T[] {
  const from = entries.findIndex((entry) => entry.id === movedId);
  const to = entries.findIndex((entry) => entry.id === overId);
  if (from < 0 || to < 0 || from === to) return [...entries];
  const next = [...entries];
  const [moved] = next.splice(from, 1);
  next.splice(to, 0, moved);
  return next;
}
