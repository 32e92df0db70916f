import type { Dictionary } from '../../deepMerge';

const categoriesSettings: Dictionary = {
  title: "فئات التعليقات",
  description: "تلوّن الفئات التعليقات في هذا المشروع. لا يمكن إعادة تسمية الفئات الخمس المدمجة أو حذفها؛ اختر أي لون أو أضف فئاتك.",
  noProject: "افتح مشروعًا لإدارة فئاته.",
  newCategoryPlaceholder: "اسم فئة جديدة",
  addButton: "إضافة",
  builtInBadge: "مدمجة",
  usageCount: "مستخدمة في {n}",
  labelRequired: "اسم الفئة مطلوب",
  labelInputLabel: "اسم الفئة",
  colorLabel: "لون الفئة",
  deleteBlockedBuiltIn: "لا يمكن حذف الفئات المدمجة",
  deleteBlockedInUse: "مستخدمة في {n} تعليقات — أعد تصنيفها أولًا",
};

export default categoriesSettings;
