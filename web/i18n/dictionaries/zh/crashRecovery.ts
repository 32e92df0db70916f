import type { Dictionary } from '../../deepMerge';

const crashRecovery: Dictionary = {
  title: "已恢复未保存的更改",
  detected: "Quillstead 检测到一次中断的保存，时间为",
  preserved: "您的数据已保留。",
  recovering: "正在恢复…",
  keep: "保留",
  viewDetails: "查看详情",
  discard: "丢弃",
  affectedDomains: "受影响的数据域",
  saveInterruptedHint: "上次保存未能正常完成。您的文字仍然在这里——选择“保留”以完成恢复，或选择“查看详情”了解更多信息。",
  technicalError: "技术详情",
  none: "无",
  back: "返回",
  confirmDiscard: "这将永久丢弃已恢复的数据，且无法撤销。",
  yesDiscard: "是的，丢弃",
  cancel: "取消",
};

export default crashRecovery;
