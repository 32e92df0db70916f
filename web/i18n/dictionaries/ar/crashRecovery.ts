import type { Dictionary } from '../../deepMerge';

const crashRecovery: Dictionary = {
  title: "تمت استعادة التغييرات غير المحفوظة",
  detected: "اكتشف Quillstead عملية حفظ متقطعة بتاريخ",
  preserved: "بياناتك محفوظة.",
  recovering: "جارٍ الاستعادة…",
  keep: "الاحتفاظ",
  viewDetails: "عرض التفاصيل",
  discard: "تجاهل",
  affectedDomains: "نطاقات البيانات المتأثرة",
  saveInterruptedHint: "لم تكتمل عملية الحفظ الأخيرة بشكل سليم. كتاباتك ما زالت هنا — اختر «الاحتفاظ» لإتمام الاستعادة، أو «عرض التفاصيل» لمزيد من المعلومات.",
  technicalError: "التفاصيل التقنية",
  none: "لا شيء",
  back: "رجوع",
  confirmDiscard: "سيؤدي هذا إلى حذف البيانات المستعادة نهائيًا. لا يمكن التراجع عن ذلك.",
  yesDiscard: "نعم، تجاهل",
  cancel: "إلغاء",
};

export default crashRecovery;
