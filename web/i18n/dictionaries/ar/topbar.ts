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
  bringAllBack: "إعادة الكل",
  openedInWindow: "فُتح «{label}» في نافذة جديدة",
  releaseToOpen: "أفلِت لفتح «{label}» في نافذة منفصلة",
  windows: "النوافذ",
  windowsManager: "النوافذ",
  windowsOpenCount: "{count} مفتوحة",
};

export default topbar;
