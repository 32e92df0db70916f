// The tabs of the left panel the writer has open, kept across starts.
import { useState } from 'react';
import type { IconName } from '../../../ui/kit';

export const LEFT_TABS = ['structure', 'acts', 'codex', 'sceneDetails', 'readability'] as const;
export type LeftTab = (typeof LEFT_TABS)[number];
const LEFT_RAIL_KEY = 'editorLeftRailEnabled';

export const TAB_LABELS: Record<LeftTab, string> = {
  structure: 'editor.structure',
  acts: 'editor.acts',
  codex: 'codex.title',
  sceneDetails: 'editor.sceneDetails',
  readability: 'editor.readability',
};

export const TAB_ICONS: Record<LeftTab, IconName> = {
  structure: 'list',
  acts: 'board',
  codex: 'codex',
  sceneDetails: 'sliders',
  readability: 'chart',
};

function readOpenTabs(): LeftTab[] {
  try {
    const parsed: unknown = JSON.parse(localStorage.getItem(LEFT_RAIL_KEY) ?? 'null');
    if (Array.isArray(parsed)) return LEFT_TABS.filter((tab) => parsed.includes(tab));
  } catch {
    // Unreadable: the default.
  }
  return ['structure'];
}

/** The open tabs in rail order, and the toggle of one of them. */
export function useLeftTabs(): { openTabs: LeftTab[]; toggleTab: (tab: LeftTab) => void } {
  const [openTabs, setOpenTabs] = useState<LeftTab[]>(readOpenTabs);
  const toggleTab = (tab: LeftTab) => {
    const next = openTabs.includes(tab) ? openTabs.filter((x) => x !== tab) : LEFT_TABS.filter((x) => x === tab || openTabs.includes(x));
    setOpenTabs(next);
    try {
      localStorage.setItem(LEFT_RAIL_KEY, JSON.stringify(next));
    } catch {
      // A preference only.
    }
  };
  return { openTabs, toggleTab };
}
