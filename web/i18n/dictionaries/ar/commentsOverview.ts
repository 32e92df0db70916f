import type { Dictionary } from '../../deepMerge';

const commentsOverview: Dictionary = {
  title: "التعليقات",
  noProject: "اختر مشروعًا لعرض التعليقات",
  empty: "لا توجد تعليقات بعد",
  totalCount: "الإجمالي",
  unresolvedCount: "مفتوحة",
  orphanedSection: "بلا موضع",
  orphanedEmpty: "لا توجد تعليقات بلا موضع",
  reattach: "إعادة الربط",
  dismiss: "تجاهل",
  jumpToScene: "الانتقال إلى المشهد",
  filterAll: "الكل",
  filterMine: "تعليقاتي",
  filterResolved: "محلولة",
  filterUnresolved: "مفتوحة",
  myOpenTasksToggle: "عرض مهامي المفتوحة فقط",
  chapterCount: "تعليقات",
  viewComments: "التعليقات",
  viewTasks: "المهام",
  taskFilterOpen: "مفتوحة",
  taskFilterDone: "منجزة",
  tasksProgress: "أُنجزت {done} من {total} مهام",
  tasksEmpty: "لا توجد مهام تطابق عوامل التصفية",
  tasksUnit: "مهام",
  newTask: "مهمة جديدة",
  newTaskPlaceholder: "ما الذي يجب فعله؟",
  manageCategories: "إدارة الفئات",
};

export default commentsOverview;
