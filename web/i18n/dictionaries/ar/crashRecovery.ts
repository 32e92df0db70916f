import type { Dictionary } from '../../deepMerge';

const crashRecovery: Dictionary = {
  title: "لم تكتمل عملية حفظ سابقة",
  detected: "اكتشف Quillstead عملية حفظ متقطعة بتاريخ",
  preserved: "ربما لم تُحفظ التغييرات التي أُجريت قبل ذلك بقليل.",
  recovering: "جارٍ الاستعادة…",
  keep: "الاحتفاظ",
  viewDetails: "عرض التفاصيل",
  discard: "تجاهل",
  affectedDomains: "نطاقات البيانات المتأثرة",
  saveInterruptedHint: "يعيد «الاحتفاظ» كتابة البيانات التي حُمِّلت عند هذا التشغيل إلى التخزين في الأجزاء المتأثرة، لتصبح مكتملة من جديد، لكنه لا يستطيع استعادة التغييرات التي تعذّر حفظها. أما «تجاهل» فيكتفي بإغلاق هذا الإشعار، وتبقى بياناتك المخزّنة كما هي.",
  technicalError: "التفاصيل التقنية",
  none: "لا شيء",
  back: "رجوع",
  confirmDiscard: "هل تريد إغلاق هذا الإشعار؟ ستبقى بياناتك المخزّنة كما هي، ولن يُعرض «الاحتفاظ» مرة أخرى.",
  yesDiscard: "نعم، تجاهل",
  cancel: "إلغاء",
};

export default crashRecovery;
