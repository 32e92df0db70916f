import type { Dictionary } from '../../deepMerge';

const topbar: Dictionary = {
  dashboard: "الرئيسية",
  editor: "المحرر",
  codex: "الموسوعة",
  planning: "التخطيط",
  canvas: "اللوحة",
  analytics: "التحليلات",
  comments: "التعليقات",
  settings: "الإعدادات",
  account: "الحساب",
  openProjectFirst: "افتح مشروعًا أولًا",
  noProject: "لا مشروع",
  more: "المزيد",
};

export default topbar;
