import type { Dictionary } from '../../deepMerge';

const globalSearch: Dictionary = {
  placeholder: "搜索场景和设定集...",
  noResults: "未找到结果",
  hint: "输入内容以搜索场景和设定条目",
};

export default globalSearch;
