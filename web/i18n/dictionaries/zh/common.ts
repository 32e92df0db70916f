import type { Dictionary } from '../../deepMerge';

const common: Dictionary = {
  cancel: "取消",
  save: "保存",
  delete: "删除",
  confirm: "确认",
  create: "创建",
  edit: "编辑",
  open: "打开",
  close: "关闭",
  add: "添加",
  remove: "移除",
  search: "搜索",
  all: "全部",
  yes: "是",
  no: "否",
  loading: "加载中...",
  error: "错误",
  retry: "重试",
  undo: "撤销",
  gotIt: "知道了",
};

export default common;
