import type { Dictionary } from '../../deepMerge';

const bootstrap: Dictionary = {
  idle: "正在初始化...",
  initDb: "正在启动数据库...",
  loadSettings: "正在加载设置...",
  applySettings: "正在应用设置...",
  loadAiSettings: "正在加载 AI 配置...",
  loadProjects: "正在加载项目...",
  loadProjectData: "正在加载项目数据...",
  restoreSession: "正在恢复会话...",
  ready: "就绪",
  failed: "Quillstead 初始化失败。",
  loadingApp: "正在加载 Quillstead",
};

export default bootstrap;
