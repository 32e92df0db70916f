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
};

export default chat;
