import type { Dictionary } from '../../deepMerge';

const topbar: Dictionary = {
  dashboard: "首页",
  editor: "编辑器",
  codex: "设定集",
  planning: "规划",
  canvas: "画布",
  analytics: "分析",
  comments: "评论",
  settings: "设置",
  account: "账户",
  openProjectFirst: "请先打开一个项目",
  noProject: "无项目",
  more: "更多",
  bringAllBack: "全部移回",
  openedInWindow: "已在新窗口中打开“{label}”",
  releaseToOpen: "松开即可在单独窗口中打开“{label}”",
  windows: "窗口",
  windowsManager: "窗口",
  windowsOpenCount: "已打开 {count} 个",
};

export default topbar;
