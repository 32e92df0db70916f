import type { Dictionary } from '../../deepMerge';

const categoriesSettings: Dictionary = {
  title: "评论分类",
  description: "分类用颜色区分本项目中的评论。5 个内置分类不能重命名或删除；可以选择任意颜色或添加自己的分类。",
  noProject: "打开一个项目以管理其分类。",
  newCategoryPlaceholder: "新分类名称",
  addButton: "添加",
  builtInBadge: "内置",
  usageCount: "用于 {n} 条",
  labelRequired: "需要填写分类名称",
  labelInputLabel: "分类名称",
  colorLabel: "分类颜色",
  deleteBlockedBuiltIn: "内置分类不能删除",
  deleteBlockedInUse: "已用于 {n} 条评论——请先重新分类",
};

export default categoriesSettings;
