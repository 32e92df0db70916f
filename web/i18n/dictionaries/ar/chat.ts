import type { Dictionary } from '../../deepMerge';

const chat: Dictionary = {
  history: "السجل",
  searchSessions: "ابحث في الجلسات...",
  newChat: "＋ محادثة جديدة",
  noSessions: "لا توجد محادثات بعد",
  deleteSession: "حذف المحادثة",
  renameSession: "إعادة تسمية المحادثة",
  messages: "الرسائل: {n}",
  deleteConfirm: "حذف هذه المحادثة؟",
  syncIdle: "تمت المزامنة",
  syncSyncing: "جارٍ المزامنة...",
  syncError: "خطأ في المزامنة",
  newChatShort: "محادثة جديدة",
  settings: "إعدادات المحادثة",
  clearHistory: "مسح سجل المحادثة",
  temperature: "درجة الحرارة",
  maxTokens: "أقصى عدد من الرموز",
  model: "النموذج",
  defaultModel: "النموذج الافتراضي",
  insert: "↓ إدراج",
  helpful: "مفيد",
  notHelpful: "غير مفيد",
  typing: "الذكاء الاصطناعي يكتب…",
  send: "إرسال",
  exportText: "تصدير كنص",
  exportMarkdown: "تصدير بصيغة Markdown",
};

export default chat;
