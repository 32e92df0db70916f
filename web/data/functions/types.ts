// The local records kept in the persistence domains (camelCase, unlike the
// native records).

export interface LocalProject {
  id: string;
  title: string;
  genre: string;
  emoji: string;
  cover: string;
  coverPosition?: number;
  words: number;
  chapters: number;
  progress: number;
  updatedAt: string;
  goal?: number;
  [extra: string]: unknown;
}

export interface LocalChapter {
  id: string;
  projectId: string;
  title: string;
  order: number;
  updatedAt: string;
  actId?: string;
  status?: string;
  notes?: string;
  wordTarget?: number;
}

export interface LocalScene {
  id: string;
  chapterId: string;
  title: string;
  status: string;
  wordCount: number;
  pov: string;
  act: number;
  tags: string[];
  tension: number;
  synopsis: string;
  order?: number;
  wordTarget?: number;
  fontFamily?: string;
  textColor?: string;
}

export interface SceneRecord {
  id: string;
  title: string;
  wordCount: number;
  updatedAt: string;
  content: string;
  fontFamily?: string;
  textColor?: string;
  /**
   * With CRDT sync on: the scene document's state vector (base64) when this
   * content was taken from it, so a load can tell which of the two is newer.
   */
  crdtClock?: string;
}

export interface LocalAct {
  id: string;
  projectId: string;
  label: string;
  order: number;
}

export interface LocalCodexEntry {
  id: string;
  projectId: string;
  type: string;
  name: string;
  emoji: string;
  description: string;
  tags: string[];
  aliases: string[];
  fields: Record<string, string>;
  linkedScenes: string[];
  image?: string;
}

export interface LocalCodexCustomType {
  id: string;
  projectId: string;
  label: string;
  createdAt: string;
}

export interface CanvasNodeData {
  label: string;
  description: string;
  codexId?: string;
  sceneId?: string;
  color?: string;
  width?: number;
  [extra: string]: unknown;
}

export interface LocalCanvasNode {
  id: string;
  projectId: string;
  canvasId?: string;
  type: string;
  position: { x: number; y: number };
  data: CanvasNodeData;
}

export interface LocalCanvasEdge {
  id: string;
  projectId: string;
  canvasId?: string;
  source: string;
  target: string;
  label: string;
  /** A dotted line is kept as "dotted"; older records know only the first two. */
  style?: 'solid' | 'dashed' | 'dotted';
  color?: string;
  arrow?: boolean;
  /** The handles the writer joined, so the line is drawn between them again. */
  sourceHandle?: string;
  targetHandle?: string;
}

export interface LocalCanvas {
  id: string;
  projectId: string;
  name: string;
  order: number;
  createdAt: string;
  updatedAt: string;
}

export interface CanvasDomain {
  nodes: LocalCanvasNode[];
  edges: LocalCanvasEdge[];
  canvases: LocalCanvas[];
}

export interface TimelineRow {
  id: string;
  projectId: string;
  name: string;
  color: string;
  order: number;
}

export interface TimelinePlacement {
  sceneId: string;
  projectId: string;
  rowId: string;
  offset: number;
  span: number;
}

export interface TimelineDomain {
  rows: TimelineRow[];
  placements: TimelinePlacement[];
}

export interface WritingSession {
  id: string;
  projectId: string;
  date: string;
  words: number;
  duration: number;
}

export interface FingerprintSnapshot {
  projectId: string;
  capturedAt: string;
  metricsJson: string;
  ngramsJson: string;
  sourceHash: string;
  id: number;
}

export interface LocalSceneSnapshot {
  sceneId: string;
  contentJson: string;
  wordCount: number;
  label?: string;
  id: string;
  createdAt: number;
}

export interface LocalWritingPlan {
  id: string;
  projectId: string;
  date: string;
  planType: 'writing' | 'ideas';
}

export interface LocalAppointment {
  id: string;
  title: string;
  description?: string;
  startTs: number;
  endTs: number;
  allDay: boolean;
  color?: string;
  recurrence: unknown;
  createdAt: number;
}

export interface CommentAnchor {
  markId: string;
  quote: string;
  prefix: string;
  suffix: string;
  orphaned?: boolean;
}

export interface LocalComment {
  id: string;
  projectId: string;
  sceneId: string;
  parentId?: string;
  threadRootId: string;
  type: 'note' | 'todo' | 'ai';
  kind?: 'margin';
  body: string;
  category?: string;
  color?: string;
  done?: boolean;
  resolved?: boolean;
  authorUserId: string;
  authorRole: string;
  authorName: string;
  anchor: CommentAnchor;
  mentions?: string[];
  aiStatus?: 'pending' | 'accepted';
  suggestedReplace?: string;
  assigneeUserId?: string;
  snapshotVersion?: number;
  createdAt: string;
  updatedAt: string;
  deletedAt?: string;
}

export interface LocalCommentCategory {
  id: string;
  projectId: string;
  label: string;
  color: string;
  order: number;
  builtIn?: boolean;
  builtInKey?: string;
  createdAt: string;
  updatedAt: string;
  deletedAt?: string;
}

export type AiProviderId = 'OpenRouter' | 'OpenAI' | 'Anthropic' | 'Gemini' | 'Ollama';

export interface AiSettings {
  id: string;
  provider: AiProviderId | string;
  apiKey: string;
  apiKeys: Record<string, string>;
  ollamaUrl: string;
  ollamaAutostart?: boolean;
  model: string;
  prompt: string;
  writingStyle: string[];
  aiPersona: string;
  guardrailAvoidAdverbs?: boolean;
  guardrailShowDontTell?: boolean;
  guardrailOxfordComma?: boolean;
}

export interface Paging {
  limit?: number;
  offset?: number;
}

export interface DashboardStats {
  totalWords: number;
  sessions: number;
  codexEntries: number;
  aiRequests: number;
  deltas: { words: string; sessions: string; codex: string; ai: string };
}

export interface SearchHit {
  sceneId: string;
  sceneTitle: string;
  chapterId: string;
  chapterTitle: string;
  snippet: string;
}
