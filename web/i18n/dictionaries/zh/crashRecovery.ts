import type { Dictionary } from '../../deepMerge';

const crashRecovery: Dictionary = {
  title: "上一次保存未能完成",
  detected: "Quillstead 检测到一次中断的保存，时间为",
  preserved: "在那之前不久所做的更改可能没有保存下来。",
  recovering: "正在恢复…",
  keep: "保留",
  viewDetails: "查看详情",
  discard: "丢弃",
  affectedDomains: "受影响的数据域",
  saveInterruptedHint: "“保留”会把本次启动时加载的数据重新写入受影响的部分，使其重新完整，但无法找回未能保存的更改。“丢弃”只会关闭此提示，已存储的数据保持不变。",
  technicalError: "技术详情",
  none: "无",
  back: "返回",
  confirmDiscard: "要关闭此提示吗？已存储的数据将保持不变，之后也不会再提供“保留”。",
  yesDiscard: "是的，丢弃",
  cancel: "取消",
};

export default crashRecovery;
