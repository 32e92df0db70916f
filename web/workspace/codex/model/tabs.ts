// The detail panel's selection and open tabs.
export interface Tabs {
  selectedId: string | null;
  openIds: string[];
}

export const NO_TABS: Tabs = { selectedId: null, openIds: [] };

/** A plain click makes the entry the only tab; with Ctrl or Cmd it joins the open tabs. */
export function selectEntry(tabs: Tabs, id: string, addTab: boolean): Tabs {
  if (!addTab) return { selectedId: id, openIds: [id] };
  return { selectedId: id, openIds: tabs.openIds.includes(id) ? tabs.openIds : [...tabs.openIds, id] };
}

/** Closing the selected tab selects the last one left. */
export function closeTab(tabs: Tabs, id: string): Tabs {
  const openIds = tabs.openIds.filter((open) => open !== id);
  if (tabs.selectedId !== id) return { ...tabs, openIds };
  return { selectedId: openIds[openIds.length - 1] ?? null, openIds };
}

/** The panel's "×": the current tab when several are open, else everything. */
export function closePanel(tabs: Tabs): Tabs {
  if (tabs.openIds.length > 1 && tabs.selectedId) return closeTab(tabs, tabs.selectedId);
  return NO_TABS;
}

/** A selection the filter hides gives way to the first shown entry; tabs keep only shown entries. */
export function keepShown(tabs: Tabs, shownIds: readonly string[]): Tabs {
  const shown = new Set(shownIds);
  if (tabs.selectedId === null || shown.has(tabs.selectedId)) {
    const openIds = tabs.openIds.filter((id) => shown.has(id));
    return openIds.length === tabs.openIds.length ? tabs : { ...tabs, openIds };
  }
  const selectedId = shownIds[0] ?? null;
  const openIds = tabs.openIds.filter((id) => shown.has(id));
  if (selectedId !== null && !openIds.includes(selectedId)) openIds.push(selectedId);
  return { selectedId, openIds };
}
