import type { Dictionary } from '../../deepMerge';

const common: Dictionary = {
  cancel: "إلغاء",
  save: "حفظ",
  delete: "حذف",
  confirm: "تأكيد",
  create: "إنشاء",
  edit: "تعديل",
  open: "فتح",
  close: "إغلاق",
  add: "إضافة",
  remove: "إزالة",
  search: "بحث",
  all: "الكل",
  yes: "نعم",
  no: "لا",
  loading: "جارٍ التحميل...",
  error: "خطأ",
  retry: "إعادة المحاولة",
  undo: "تراجع",
  gotIt: "حسنًا",
};

export default common;
