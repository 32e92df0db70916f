// The native core's records as they cross the command bridge: snake_case keys,
// ids and timestamps chosen by the front end.

export interface NativeProject {
  id: string;
  title: string;
  description: string;
  created_at: string;
  updated_at: string;
  theme: string;
}

export interface NativeScene {
  id: string;
  project_id: string;
  title: string;
  content: string;
  word_count: number;
  created_at: string;
  updated_at: string;
}

export interface NativeCodexEntry {
  id: string;
  project_id: string;
  entry_type: string;
  title: string;
  description: string;
  /** A JSON array of alias strings, held as text. */
  aliases: string;
  created_at: string;
  updated_at: string;
}

export interface NativeWritingStats {
  id: string;
  project_id: string;
  session_date: string;
  words_written: number;
  duration_minutes: number;
}

export interface NativeChapter {
  id: string;
  project_id: string;
  title: string;
  order: number;
  notes: string;
  word_target?: number;
  act_id?: string;
  created_at: string;
  updated_at: string;
}

export interface NativeAct {
  id: string;
  project_id: string;
  label: string;
  order: number;
  created_at: string;
}

export interface NativeCanvasNode {
  id: string;
  project_id: string;
  node_type: string;
  position_x: number;
  position_y: number;
  data_json: string;
  created_at: string;
  updated_at: string;
}

export interface NativeCanvasEdge {
  id: string;
  project_id: string;
  source: string;
  target: string;
  label: string;
  edge_type: string;
  created_at: string;
}

export interface NativeCodexCustomType {
  id: string;
  project_id: string;
  label: string;
  created_at: string;
}

export interface NativeWritingPlan {
  id: string;
  project_id: string;
  title: string;
  target_words: number;
  target_date: string;
  created_at: string;
  updated_at: string;
}

export interface NativeAppointment {
  id: string;
  project_id: string;
  title: string;
  date: string;
  note: string;
  created_at: string;
}

export interface NativeSceneSnapshot {
  id: string;
  scene_id: string;
  content: string;
  word_count: number;
  created_at: string;
}

export interface GlobalStats {
  total_words: number;
  total_scenes: number;
  total_projects: number;
  total_codex_entries: number;
  total_sessions: number;
  total_minutes: number;
}

export function zeroTotals(): GlobalStats {
  return {
    total_words: 0,
    total_scenes: 0,
    total_projects: 0,
    total_codex_entries: 0,
    total_sessions: 0,
    total_minutes: 0,
  };
}
