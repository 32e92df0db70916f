import type { Dictionary } from '../../deepMerge';

const dashboard: Dictionary = {
  welcome: "欢迎",
  continueWriting: "继续写作",
  continue: "继续",
  createFirst: "创建你的第一部小说",
  totalWords: "总字数",
  sessions: "写作次数",
  projects: "项目",
  openProject: "📂 打开",
  deleteProject: "🗑 删除",
  newNovel: "+ 新小说",
  words: "字",
};

export default dashboard;
