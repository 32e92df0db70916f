import type { Dictionary } from '../../deepMerge';

const bootstrap: Dictionary = {
  idle: "جارٍ التهيئة...",
  initDb: "جارٍ تشغيل قاعدة البيانات...",
  loadSettings: "جارٍ تحميل الإعدادات...",
  applySettings: "جارٍ تطبيق الإعدادات...",
  loadAiSettings: "جارٍ تحميل إعدادات الذكاء الاصطناعي...",
  loadProjects: "جارٍ تحميل المشاريع...",
  loadProjectData: "جارٍ تحميل بيانات المشروع...",
  restoreSession: "جارٍ استعادة الجلسة...",
  ready: "جاهز",
  failed: "تعذّر تشغيل Quillstead.",
  loadingApp: "جارٍ تحميل Quillstead",
};

export default bootstrap;
