import type { Dictionary } from '../../deepMerge';

const globalSearch: Dictionary = {
  placeholder: "ابحث في المشاهد والموسوعة...",
  noResults: "لم يُعثر على شيء",
  hint: "اكتب للبحث في المشاهد ومداخل الموسوعة",
};

export default globalSearch;
