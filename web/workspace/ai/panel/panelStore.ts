// The right panel's state for the life of the editor page: which rail and tab
// are open, the quick actions' results, the text preview, the chat's input,
// settings and previews. One store, so every view of the panel (the side
// panel, the bottom sheet, later a window of its own) shows the same state.
import { create } from 'zustand';
import type { Availability } from '../client';
import type { MemoryDiffEntry } from '../memory';
import type { FeedbackItem } from '../prompts';
import type { CanvasAddNodes, CodexCardAction, PlanningBeatAction, TextAction } from '../actions';

export type Rail = 'ai' | 'comments' | 'none';
export type AiTab = 'actions' | 'chat';

export interface TextRange {
  from: number;
  to: number;
}

export interface TextPreview {
  /** Which run it shows: a run that was replaced writes nothing into a newer one. */
  run: number;
  text: string;
  title: string;
  streaming: boolean;
  range: TextRange | null;
  mode: 'insert' | 'replace';
  /** The request failed: its text is shown, never inserted. */
  failed: boolean;
}

export interface RewriteInput {
  open: boolean;
  instruction: string;
  range: TextRange | null;
  selectedText: string;
}

export interface AiResults {
  feedback: FeedbackItem[];
  consistency: FeedbackItem[];
  ideas: string[];
  feedbackLoading: boolean;
  consistencyLoading: boolean;
  ideasLoading: boolean;
}

export interface ChatSettings {
  temperature: number;
  maxTokens: number;
  /** Empty: the configured model. */
  modelOverride: string;
}

export interface ReviewFinding {
  summary: string;
  target?: 'text' | 'canvas' | 'planning' | 'codex';
}

/** At most one shows; each keeps whether it was accepted. */
export type ChatPreview =
  | { kind: 'canvas'; action: CanvasAddNodes; committed: boolean }
  | { kind: 'memory'; sections: Record<string, string>; reason: string; diff: MemoryDiffEntry[]; committed: boolean }
  | { kind: 'text'; action: TextAction; committed: boolean }
  | { kind: 'codex'; action: CodexCardAction; committed: boolean }
  | { kind: 'planning'; action: PlanningBeatAction; committed: boolean }
  | { kind: 'review'; findings: ReviewFinding[]; accepted: number[]; committed: boolean };

export interface AiPanelState {
  rail: Rail;
  tab: AiTab;
  availability: Availability | null;
  textPreview: TextPreview | null;
  rewrite: RewriteInput;
  results: AiResults;
  chatInput: string;
  chatSettings: ChatSettings;
  preview: ChatPreview | null;
  /** The canvas the last message @-mentioned first: "Open Canvas" opens it. */
  mentionedCanvasId: string | null;
  historyOpen: boolean;
  settingsOpen: boolean;
}

export const RAIL_KEY = 'rightPanelActiveRail';

export function readStoredRail(): Rail {
  try {
    const value = localStorage.getItem(RAIL_KEY);
    return value === 'comments' || value === 'none' ? value : 'ai';
  } catch {
    return 'ai';
  }
}

export function storeRail(rail: Rail): void {
  try {
    localStorage.setItem(RAIL_KEY, rail);
  } catch {
    // A preference only.
  }
}

export const EMPTY_REWRITE: RewriteInput = { open: false, instruction: '', range: null, selectedText: '' };
export const EMPTY_RESULTS: AiResults = { feedback: [], consistency: [], ideas: [], feedbackLoading: false, consistencyLoading: false, ideasLoading: false };
export const DEFAULT_CHAT_SETTINGS: ChatSettings = { temperature: 0.7, maxTokens: 2000, modelOverride: '' };

function initialState(): AiPanelState {
  return {
    rail: readStoredRail(),
    tab: 'actions',
    availability: null,
    textPreview: null,
    rewrite: EMPTY_REWRITE,
    results: EMPTY_RESULTS,
    chatInput: '',
    chatSettings: DEFAULT_CHAT_SETTINGS,
    preview: null,
    mentionedCanvasId: null,
    historyOpen: false,
    settingsOpen: false,
  };
}

export const useAiPanel = create<AiPanelState>()(() => initialState());

export const panelState = () => useAiPanel.getState();
export const setPanel = (patch: Partial<AiPanelState> | ((state: AiPanelState) => Partial<AiPanelState>)) => useAiPanel.setState(patch);

/** The editor page left: what lived only as long as it goes (the rail stays stored). */
export function resetAiPanel(): void {
  useAiPanel.setState(initialState(), true);
}

export function setRail(rail: Rail): void {
  storeRail(rail);
  setPanel({ rail });
}

export function patchResults(patch: Partial<AiResults>): void {
  setPanel((s) => ({ results: { ...s.results, ...patch } }));
}
