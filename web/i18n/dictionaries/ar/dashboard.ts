import type { Dictionary } from '../../deepMerge';

const dashboard: Dictionary = {
  welcome: "مرحبًا",
  continueWriting: "متابعة الكتابة",
  continue: "متابعة",
  createFirst: "أنشئ روايتك الأولى",
  totalWords: "إجمالي الكلمات",
  sessions: "الجلسات",
  projects: "المشاريع",
  openProject: "📂 فتح",
  deleteProject: "🗑 حذف",
  newNovel: "+ رواية جديدة",
  words: "كلمة",
};

export default dashboard;
