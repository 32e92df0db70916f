// The shape of the window's state store.
import type {
  AccessGrant,
  ActiveUser,
  AuthStatus,
  AuthUser,
  InboxNotification,
  MutationBatch,
  ProjectSyncState,
  SyncStatus,
} from '../../account/types';
import type { DashboardStats, LocalAct, LocalChapter, LocalProject, LocalScene } from '../../data/functions/types';
import type { ThemeDefinition } from '../theme/types';

export type PageId = 'dashboard' | 'editor' | 'codex' | 'planning' | 'canvas' | 'analytics' | 'comments' | 'settings';
export type DetachablePage = 'codex' | 'planning' | 'canvas' | 'comments';
export type { Toast, ToastTone } from '../../ui/kit/toastTypes';
import type { Toast } from '../../ui/kit/toastTypes';


export type BootstrapState = 'idle' | 'loading' | 'ready' | 'error';
export type SaveStatus = 'idle' | 'saving' | 'saved' | 'error';

export interface UpdateInfo {
  version: string;
  notes: string;
  selfUpdateSupported: boolean;
}

export interface CommentTarget {
  commentId: string;
  sceneId: string;
}

export interface UiSlice {
  currentPage: PageId;
  dailyWords: number;
  dailyGoal: number;
  themeId: string;
  themePreviewId: string | null;
  customThemes: Record<string, ThemeDefinition>;
  removedBuiltInThemes: string[];
  toasts: Toast[];
  bootstrapState: BootstrapState;
  bootstrapStep: string;
  bootstrapTimings: Record<string, number>;
  saveStatus: SaveStatus;
  lastSaved: string | null;
  selectedTeamId: string | null;
  selectedTeamName: string | null;
  rightPanelDetached: boolean;
  detachedPages: Record<DetachablePage, boolean>;
  updateAvailable: UpdateInfo | null;
  updateDownloading: boolean;
  updateProgress: number;
  updateReady: boolean;
  /** Why the last download and install failed, shown until the next try; null otherwise. */
  updateFailure: string | null;
  editorDirty: boolean;
  pendingCodexEntryId: string | null;
  editorSaveRequested: boolean;
  pendingCommentJump: CommentTarget | null;
  pendingCommentReattach: CommentTarget | null;

  setSelectedTeam(teamId: string | null, name?: string): void;
  setRightPanelDetached(flag: boolean): void;
  setDetachedPage(page: DetachablePage, flag: boolean): void;
  setUpdateAvailable(info: UpdateInfo | null): void;
  setUpdateDownloading(flag: boolean): void;
  setUpdateProgress(percent: number): void;
  setUpdateReady(flag: boolean): void;
  setUpdateFailure(reason: string | null): void;
  setEditorDirty(flag: boolean): void;
  setPendingCodexEntryId(id: string | null): void;
  requestEditorSave(): void;
  clearEditorSaveRequest(): void;
  setPendingCommentJump(value: CommentTarget | null): void;
  setPendingCommentReattach(value: CommentTarget | null): void;
  setPage(page: PageId): void;
  setDailyWords(words: number): void;
  setDailyGoal(goal: number): void;
  setTheme(id: string): void;
  startThemePreview(id: string): void;
  applyThemePreview(): string | null;
  revertThemePreview(): void;
  addCustomTheme(theme: ThemeDefinition): void;
  deleteTheme(id: string): boolean;
  restoreDeletedTheme(entry: { id: string; custom?: ThemeDefinition }): void;
  resetThemesToDefault(): void;
  renameTheme(id: string, name: string): void;
  duplicateTheme(sourceId: string, newId: string, name: string): void;
  pushToast(toast: Omit<Toast, 'id'>): string;
  removeToast(id: string): void;
  setBootstrapState(state: BootstrapState): void;
  setBootstrapStep(step: string): void;
  recordBootstrapTiming(step: string, ms: number): void;
  setSaveStatus(status: SaveStatus): void;
}

export interface ProjectsSlice {
  projects: LocalProject[];
  chapters: LocalChapter[];
  scenes: LocalScene[];
  acts: LocalAct[];
  expandedChapters: Set<string>;
  activeProjectId: string | null;
  activeSceneId: string | null;

  setProjects(list: LocalProject[]): void;
  setChapters(list: LocalChapter[]): void;
  setScenes(list: LocalScene[]): void;
  setActs(list: LocalAct[]): void;
  setExpandedChapters(set: Set<string>): void;
  toggleChapter(id: string): void;
  addProject(project: LocalProject): void;
  updateProject(id: string, patch: Partial<LocalProject>): void;
  removeProject(id: string): void;
  addChapter(chapter: LocalChapter): void;
  renameChapter(id: string, title: string): void;
  updateChapter(id: string, patch: Partial<LocalChapter>): void;
  addScene(scene: LocalScene): void;
  updateScene(id: string, patch: Partial<LocalScene>): void;
  removeScene(id: string): void;
  removeChapter(id: string): void;
  setActiveProject(id: string | null): void;
  setActiveScene(id: string | null): void;
  addAct(act: LocalAct): void;
  updateAct(id: string, patch: Partial<LocalAct>): void;
  removeAct(id: string): void;
}

export interface ChatMessage {
  id: string;
  content: string;
  [field: string]: unknown;
}

export interface ChatSession {
  id: string;
  title: string;
  messages: ChatMessage[];
  [field: string]: unknown;
}

export type GuardrailName = 'guardrailAvoidAdverbs' | 'guardrailShowDontTell' | 'guardrailOxfordComma';

export interface AiSlice {
  provider: string;
  model: string;
  apiKey: string;
  apiKeys: Record<string, string>;
  ollamaUrl: string;
  ollamaAutostart: boolean;
  prompt: string;
  writingStyle: string[];
  aiPersona: string;
  guardrailAvoidAdverbs: boolean;
  guardrailShowDontTell: boolean;
  guardrailOxfordComma: boolean;
  connected: boolean;
  isStreaming: boolean;
  sessions: ChatSession[];
  activeSessionId: string | null;
  messageFeedback: Record<string, unknown>;
  aiSyncStatus: string;

  setProvider(provider: string): void;
  setModel(model: string): void;
  setOllamaUrl(url: string): void;
  setOllamaAutostart(flag: boolean): void;
  setPrompt(prompt: string): void;
  setWritingStyle(list: string[]): void;
  setApiKey(key: string): void;
  setApiKeys(map: Record<string, string>): void;
  setAiPersona(id: string): void;
  setGuardrail(name: GuardrailName, flag: boolean): void;
  setConnected(flag: boolean): void;
  setStreaming(flag: boolean): void;
  setSessions(list: ChatSession[]): void;
  setActiveSessionId(id: string | null): void;
  addSession(session: ChatSession): void;
  deleteSession(id: string): void;
  addSessionMessage(sessionId: string, message: ChatMessage): void;
  updateSessionMessage(sessionId: string, messageId: string, content: string): void;
  clearSessionMessages(sessionId: string): void;
  renameSession(sessionId: string, title: string): void;
  setMessageFeedback(messageId: string, value: unknown): void;
  setAISyncStatus(status: string): void;
}

export interface AuthSlice {
  status: AuthStatus;
  user: AuthUser | null;
  devicePublicId: string | null;
  authError: string | null;
  setAuthStatus(status: AuthStatus): void;
  setAuthUser(user: AuthUser | null): void;
  setDevicePublicId(id: string | null): void;
  setAuthError(error: string | null): void;
  clearAuth(): void;
}

export interface SyncSlice {
  projectSyncStates: Record<string, ProjectSyncState>;
  pendingBatches: MutationBatch[];
  enableSync(projectId: string, cloudProjectId: string): void;
  disableSync(projectId: string): void;
  setSyncStatus(projectId: string, status: SyncStatus): void;
  setSyncVersion(projectId: string, serverVersion: number, localCursor: number): void;
  setSyncConflict(projectId: string, conflict: unknown | null): void;
  setSyncError(projectId: string, message: string | null): void;
  setSyncLastSyncAt(projectId: string, at: string): void;
  setCloudNewer(projectId: string, flag: boolean): void;
  enqueueBatch(batch: MutationBatch): void;
  dequeueBatch(batchId: string): void;
}

export interface CollabSlice {
  activeUsers: ActiveUser[];
  isSoloProject: boolean;
  currentParagraphId: string | null;
  showEditingWarnings: boolean;
  myAccess: AccessGrant | null;
  setActiveUsers(list: ActiveUser[]): void;
  setIsSoloProject(flag: boolean): void;
  setCurrentParagraphId(id: string | null): void;
  setMyAccess(grant: AccessGrant | null): void;
  setShowEditingWarnings(flag: boolean): void;
}

export interface LocalNotification {
  id: string;
  text: string;
  createdAt: string;
  read: boolean;
}

export interface AppState {
  ui: UiSlice;
  projects: ProjectsSlice;
  ai: AiSlice;
  auth: AuthSlice;
  sync: SyncSlice;
  collab: CollabSlice;
  stats: DashboardStats;
  notifications: LocalNotification[];
  inbox: InboxNotification[];
  inboxUnread: number;
  setStats(stats: DashboardStats): void;
  markAllNotificationsRead(): void;
  setInbox(list: InboxNotification[], unread: number): void;
  markInboxRead(id: string): void;
  markAllInboxRead(): void;
}

export type SetState = (partial: Partial<AppState> | ((state: AppState) => Partial<AppState>)) => void;
export type GetState = () => AppState;
